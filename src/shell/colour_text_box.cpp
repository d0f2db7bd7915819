/*
 * Shows the current colour as text and turns a typed one into a view update when Return is
 * pressed. An entry that cannot be read changes no colour and marks the box as refused; the mark
 * goes when the user types again or another colour is shown.
 */
#include "shell/colour_text_box.hpp"

#include "shell/refused_entry.hpp"
#include "views/colour_text.hpp"

namespace tessaloon::shell {

namespace {

QString text_of(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

ColourTextBox::ColourTextBox(workspace::EditorState& state, ApplyUpdate apply_update, QWidget* parent)
    : QLineEdit(parent), state_(state), apply_update_(std::move(apply_update)) {
    setObjectName("colourText");
    connect(this, &QLineEdit::returnPressed, this, [this] { enter(); });
    connect(this, &QLineEdit::textEdited, this, [this] { mark_refused(false); });
}

void ColourTextBox::show_colour(workspace::ColourComponents colour) {
    setText(text_of(views::colour_text(colour).view()));
    // setText does not emit textEdited, so the mark has to be cleared here as well.
    mark_refused(false);
}

void ColourTextBox::enter() {
    // The bytes need a named variable, because the string_view below points into them.
    const QByteArray typed = text().toLatin1();
    const std::optional<views::ViewUpdate> update =
        views::enter_colour_text(state_, std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
    if (!update) {
        mark_refused(true);
        return;
    }
    apply_update_(*update);
}

void ColourTextBox::mark_refused(bool refused) { mark_refused_entry(*this, refused, text_of(views::kColourTextTip)); }

}  // namespace tessaloon::shell
