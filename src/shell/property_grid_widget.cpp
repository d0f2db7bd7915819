/*
 * Ties a grid of text boxes to the editor state in both directions. Typing runs through read_back,
 * which hands over all the texts together, and then mark_box, which updates the box's look and the
 * status message. show_properties goes the other way, ending the open edit before it rewrites and
 * re-marks the boxes. An event filter on each box sees history keys, Tab and pointer crossings
 * before the line edit does.
 */
#include "shell/property_grid_widget.hpp"

#include <QByteArray>
#include <QKeyEvent>

#include "shell/command_ids.hpp"
#include "shell/key_table.hpp"
#include "shell/refused_entry.hpp"

namespace tessaloon::shell {

namespace {

// Qt offers a key as ShortcutOverride before it sends the KeyPress, so both are recognised. The
// type is checked first because only key events may be cast to QKeyEvent.
bool is_history_key(const QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    const QKeySequence pressed(static_cast<const QKeyEvent*>(event)->keyCombination());
    return command_keys(CommandId::undo).contains(pressed) || command_keys(CommandId::redo).contains(pressed);
}

}  // namespace

PropertyGridWidget::PropertyGridWidget(workspace::EditorState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    for (int i = 0; i < views::kPropertyBoxCount; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString("property%1").arg(i));
        edit->setProperty(kControlIdProperty, views::property_box_id(i));
        edit->installEventFilter(this);
        // textEdited comes from the user only, never from show_properties' setText.
        connect(edit, &QLineEdit::textEdited, this, [this, i] {
            read_back();
            mark_box(i);
        });
        // Leaving the box, or Return, ends its edit: the next one is an action of its own.
        connect(edit, &QLineEdit::editingFinished, this, [this] { views::property_edit_finished(state_); });
        boxes_[static_cast<std::size_t>(i)] = edit;
    }
    // Comes after the loop because it places each box through box(i), which dereferences the
    // pointers filled in above.
    set_zoom(views::kActualSize);
}

void PropertyGridWidget::set_zoom(views::ZoomFactor zoom) {
    const views::ClientSize size = views::zoomed(views::kPropertyGridSize, zoom);
    setFixedSize(size.width, size.height);
    for (int i = 0; i < views::kPropertyBoxCount; ++i) {
        const views::ClientRect place = views::zoomed(views::property_box_rect(i), zoom);
        box(i).setGeometry(place.top_left.x, place.top_left.y, place.size.width, place.size.height);
    }
}

std::optional<int> PropertyGridWidget::index_of(const QObject* box) const {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i] == box) return static_cast<int>(i);
    }
    return std::nullopt;
}

void PropertyGridWidget::move_focus(int from, bool forward) {
    const int count = views::kPropertyBoxCount;
    // Adding count - 1 steps back without going negative: with 16 boxes, back from 0 gives 15 % 16
    // = 15, and forward from 15 gives 16 % 16 = 0.
    QLineEdit& next = box((from + (forward ? 1 : count - 1)) % count);
    next.setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    next.selectAll();
}

void PropertyGridWidget::show_properties() {
    // Ends the edit before the texts change, so typing after the refresh does not join an action
    // begun before it.
    views::property_edit_finished(state_);
    const views::PropertyBoxTexts texts = views::property_box_texts(state_);
    rewriting_ = true;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->setText(QString::fromLatin1(texts[i].view().data(), static_cast<qsizetype>(texts[i].view().size())));
    }
    rewriting_ = false;
    // setText emits no textEdited, so the marks are renewed here; otherwise a box could stay red
    // from a text that is now replaced.
    for (int i = 0; i < views::kPropertyBoxCount; ++i) mark_box(i);
}

void PropertyGridWidget::mark_box(int index) {
    QLineEdit& edit = box(index);
    // Held in a local because the view below points into its bytes. Characters outside Latin-1
    // become '?', which is no hex digit.
    const QByteArray text = edit.text().toLatin1();
    const std::string_view typed(text.constData(), static_cast<std::size_t>(text.size()));
    mark_refused_entry(
        edit, !views::property_text_is_byte(typed),
        QString::fromLatin1(views::kPropertyTextTip.data(), static_cast<qsizetype>(views::kPropertyTextTip.size())));
    // show_properties marks every box in turn; the focus test keeps the message to the one being
    // edited.
    if (stored_ && edit.hasFocus()) {
        stored_(QString("Property %1 stores %2").arg(index).arg(views::property_byte(typed), 2, 16, QChar('0')));
    }
}

void PropertyGridWidget::read_back() {
    if (rewriting_) {
        return;  // a half-rewritten grid would mix two arrangements' bytes
    }
    // The views in texts point into these arrays, which therefore have to live until the state has
    // read them.
    std::array<QByteArray, views::kPropertyBoxCount> latin1;
    std::array<std::string_view, views::kPropertyBoxCount> texts;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        latin1[i] = boxes_[i]->text().toLatin1();
        texts[i] = std::string_view(latin1[i].constData(), static_cast<std::size_t>(latin1[i].size()));
    }
    views::read_back_properties(state_, texts);
}

bool PropertyGridWidget::eventFilter(QObject* watched, QEvent* event) {
    // An unaccepted override lets the Undo and Redo keys reach the window's Undo and Redo;
    // a key press that still arrives must not undo the box's own text behind the editor's back.
    if (is_history_key(event)) {
        event->setAccepted(event->type() == QEvent::KeyPress);
        // Stops the event before the line edit, which would otherwise claim the keys for its own
        // undo history.
        return true;
    }
    const std::optional<int> index = index_of(watched);
    if (!index) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        // Qt reports Shift+Tab as Key_Backtab, so no modifier is tested. Returning true keeps the
        // usual focus chain from moving the focus a second time.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            move_focus(*index, key == Qt::Key_Tab);
            return true;
        }
        break;
    }
    case QEvent::Enter:
        // Only observed: the event still goes on to the line edit after the callback.
        if (hover_) hover_(index);
        break;
    case QEvent::Leave:
        if (hover_) hover_(std::nullopt);
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaloon::shell
