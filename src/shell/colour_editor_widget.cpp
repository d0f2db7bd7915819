/*
 * Keeps three scroll bars and their labels in step with a colour. A user's request goes from a bar
 * through slider_request to the view logic, and the update it returns goes to apply_update_. In
 * the other direction show_positions moves the bars without a request, so showing a colour does
 * not write it again.
 */
#include "shell/colour_editor_widget.hpp"

#include <QPainter>

#include "views/view_geometry.hpp"

namespace tessaloon::shell {

namespace {

// This array, kSliderPositions and sliders_ share one index per slider. index_of casts the
// enumerator to that index, so the order here must match the enumerators' values.
constexpr std::array kSliders = {views::ColourSlider::red, views::ColourSlider::green, views::ColourSlider::blue};
constexpr std::array kSliderPositions = {views::kRedSliderPosition, views::kGreenSliderPosition,
                                         views::kBlueSliderPosition};

std::size_t index_of(views::ColourSlider which) { return static_cast<std::size_t>(which); }

}  // namespace

ColourEditorWidget::ColourEditorWidget(workspace::EditorState& state, ApplyUpdate apply_update, QWidget* parent)
    : QWidget(parent), state_(state), apply_update_(std::move(apply_update)) {
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        auto* bar = new RequestScrollBar(views::kSliderMaximum, this);
        const views::ColourSlider which = kSliders[i];
        // The lambda copies which, since the loop's variable is gone by the time a request
        // arrives.
        bar->on_request(
            [this, which](views::ScrollRequest request, int thumb) { slider_request(which, request, thumb); });
        // Press and release go straight to the logic with the state and yield no update to apply.
        bar->on_press([this] { views::slider_press(state_); });
        bar->on_release([this] { views::slider_release(state_); });
        // Whoever moves a slider, its label follows at once.
        connect(bar, &QAbstractSlider::valueChanged, this, [this] { update(); });
        sliders_[i] = bar;
    }
    // This comes after the loop because set_zoom places the bars through sliders_, which must be
    // filled by then.
    set_zoom(views::kActualSize);
}

void ColourEditorWidget::set_zoom(views::ZoomFactor zoom) {
    zoom_ = zoom;
    const views::ClientSize size = views::zoomed(views::kColourEditorSize, zoom);
    setFixedSize(size.width, size.height);
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        // Each place is worked out from the unmagnified constants and not from the bar's present
        // geometry, so repeated zooming cannot add up rounding errors.
        const views::ClientRect place = views::zoomed(views::ClientRect{kSliderPositions[i], views::kSliderSize}, zoom);
        sliders_[i]->setGeometry(place.top_left.x, place.top_left.y, place.size.width, place.size.height);
    }
    update();
}

RequestScrollBar& ColourEditorWidget::slider(views::ColourSlider which) const { return *sliders_[index_of(which)]; }

void ColourEditorWidget::show_positions(workspace::ColourComponents positions) {
    slider(views::ColourSlider::red).show_position(positions.red);
    slider(views::ColourSlider::green).show_position(positions.green);
    slider(views::ColourSlider::blue).show_position(positions.blue);
}

workspace::ColourComponents ColourEditorWidget::positions() const {
    return {slider(views::ColourSlider::red).value(), slider(views::ColourSlider::green).value(),
            slider(views::ColourSlider::blue).value()};
}

void ColourEditorWidget::slider_request(views::ColourSlider which, views::ScrollRequest request, int thumb) {
    // All three positions go along with the request, not only that of the slider being moved.
    apply_update_(views::slider_moved(state_, positions(), which, request, thumb));
}

void ColourEditorWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        const views::ViewText label = views::slider_label(kSliders[i], sliders_[i]->value());
        const int label_x = views::zoomed(views::kSliderLabelX, zoom_);
        // The label's rectangle takes its top and height from the slider, so vertical centring
        // lines the text up with its bar. It reaches to the widget's right edge.
        const QRect where(label_x, views::zoomed(kSliderPositions[i].y, zoom_), width() - label_x,
                          views::zoomed(views::kSliderSize.height, zoom_));
        painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(label.view().data(), static_cast<qsizetype>(label.view().size())));
    }
}

}  // namespace tessaloon::shell
