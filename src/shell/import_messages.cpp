/*
 * Shows messages with their times in a list window that does not block its owner. The list widget
 * is the only store, so texts reads the messages back from its rows and Clear discards them for
 * good.
 */
#include "shell/import_messages.hpp"

#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace tessaloon::shell {

namespace {

// Enough to read a long refusal without scrolling sideways.
constexpr int kListWidth = 640;
constexpr int kListHeight = 240;

}  // namespace

ImportMessages::ImportMessages(QWidget* owner) : QDialog(owner), list_(new QListWidget) {
    setWindowTitle("Import Messages");
    setModal(false);
    list_->setWordWrap(true);
    auto* clear = new QPushButton("&Clear");
    connect(clear, &QPushButton::clicked, list_, &QListWidget::clear);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(clear, 0, Qt::AlignRight);
    resize(kListWidth, kListHeight);
}

void ImportMessages::add(const QString& text) {
    // Row 0 is the top, so each new message pushes the older ones down.
    list_->insertItem(0, QTime::currentTime().toString("HH:mm:ss") + "  " + text);
}

void ImportMessages::show_list() {
    show();
    // A window already shown may lie behind others, where show alone would not bring it forward.
    raise();
}

QStringList ImportMessages::texts() const {
    QStringList texts;
    for (int row = 0; row < list_->count(); ++row) texts << list_->item(row)->text();
    return texts;
}

}  // namespace tessaloon::shell
