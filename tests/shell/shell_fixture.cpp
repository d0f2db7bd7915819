/*
 * Runs the real editor window inside a test, with scripted dialogs and a folder of its own for
 * settings, state and images. The constructor redirects the folders before it creates the window.
 * A test then normally opens the synthetic image, acts through commands, paint_a_pixel() or the
 * mouse helpers, and looks at the state, the files or shown_pixels(). The mouse helpers share the
 * set of held buttons, so a press needs its matching release, or later events report a button
 * still down.
 */
#include "shell_fixture.hpp"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>

#include "shell/main_window.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::testing {

EditorWindow::EditorWindow(const std::function<void()>& before_window)
    : state_(std::make_unique<workspace::EditorState>()) {
    // Qt reads XDG_CONFIG_HOME once per run, so each window's own folder is also set directly.
    const std::filesystem::path config = folder / "config";
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(config.string()));
    // Recovery files and the files Run in Emulator writes stay in the test's folder too.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString((folder / "state").string()));
    // Runs after the folders are redirected and before the window exists, so a test can prepare
    // files that the window finds when it starts.
    if (before_window) {
        before_window();
    }
    window_ = std::make_unique<shell::MainWindow>(*state_, dialogs);
    window_->show();
    // A constructor cannot report a failed check to Qt Test by returning, so a window that does
    // not appear ends the run.
    if (!QTest::qWaitForWindowExposed(window_.get())) {
        qFatal("the editor window was never shown");
    }
}

void EditorWindow::paint_a_pixel() {
    auto& selection = state_->selection;
    const auto tile = state_->workspace.tileset(selection.tileset).tile(selection.tile);
    // One more than the present colour, with the last wrapping to 0, so the paint really changes
    // the pixel. The selected colour stays changed afterwards.
    selection.colour = (workspace::read_pixel(tile, {0, 0}) + 1) % workspace::kColoursPerSubpalette;
    if (!workspace::paint_pixel(*state_, selection.tile, {0, 0})) qFatal("the pixel could not be painted");
    // The paint went to the state directly and not through the window, which therefore has to be
    // told to redraw.
    window_->refresh_views();
}

std::filesystem::path EditorWindow::settings_file() const {
    // Follows QSettings' layout for a user's INI file: the organization as folder, the application
    // as file name.
    return folder / "config" / "tessaloon" / "tile-editor.ini";
}

SyntheticRom EditorWindow::open_synthetic_image(const SyntheticRomOptions& options) {
    SyntheticRom rom = build_synthetic_rom(options);
    const std::filesystem::path path = folder / "synthetic.smc";
    rom.write_to(path);
    // The path must be queued before the open command, which asks the dialogs for it while it
    // runs.
    dialogs.files_to_open.push_back(path);
    window_->run_command(shell::CommandId::open);
    return rom;
}

void EditorWindow::hide_marks() { window_->views().show_marks({.selection = false, .grid = false}); }

shell::ViewFrame& EditorWindow::frame(const char* class_name) const {
    auto* found = window_->findChild<shell::ViewFrame*>(class_name);
    Q_ASSERT(found != nullptr);
    return *found;
}

QWidget& EditorWindow::view(const char* class_name) const {
    QWidget* client = frame(class_name).client();
    // The strip's client is more than its picture, so mouse events and pixel checks are directed
    // to the picture itself.
    if (auto* strip = dynamic_cast<shell::ArrangementsStripWidget*>(client)) {
        return strip->picture();
    }
    return *client;
}

namespace {

// The buttons held between a press and its release, as the moves in between report them.
Qt::MouseButtons held_buttons;

void send_mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held_buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

void press(QWidget& view, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // Qt counts the button being pressed among the held ones in a press event, so it is added
    // before sending.
    held_buttons |= button;
    send_mouse(view, QEvent::MouseButtonPress, at, button, modifiers);
}

void release(QWidget& view, QPoint at, Qt::MouseButton button) {
    // In a release event the button no longer counts as held, so it is removed first.
    held_buttons &= ~Qt::MouseButtons(button);
    send_mouse(view, QEvent::MouseButtonRelease, at, button, Qt::NoModifier);
}

void move_over(QWidget& grabber, QWidget& over, QPoint at) {
    // While a button is held, Qt sends moves to the widget that was pressed, even over another
    // one. The point is therefore converted to the grabber's coordinates and may lie outside it.
    send_mouse(grabber, QEvent::MouseMove, grabber.mapFromGlobal(over.mapToGlobal(at)), Qt::NoButton, Qt::NoModifier);
}

std::vector<std::uint32_t> shown_pixels(QWidget& widget) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels are stored row by row, (x, y) at y * width + x. The mask drops the alpha
            // byte, so tests can compare with plain 0xRRGGBB values.
            pixels.push_back(image.pixel(x, y) & 0x00FFFFFF);
        }
    }
    return pixels;
}

}  // namespace tessaloon::testing
