#pragma once

#include <QDialog>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace tessaloon::shell {

// View → Import Messages: the files of the linked art folder that were refused, newest first,
// each with its time. A window beside the editor that asks nothing, so that a refusal never
// stops the artist working in another program.
class ImportMessages : public QDialog {
public:
    explicit ImportMessages(QWidget* owner);

    void add(const QString& text);
    // Shows the window, or brings it to the front.
    void show_list();
    // The messages as the list shows them.
    QStringList texts() const;

private:
    QListWidget* list_;
};

}  // namespace tessaloon::shell
