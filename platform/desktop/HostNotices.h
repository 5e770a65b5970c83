#pragma once
// What a phone's system shows over the game, drawn by the desktop host in the window: the
// activity's toasts (a short text in a dark box near the bottom of the screen for
// kToastSeconds, one after the other in the order they came) and the engine's message boxes (a
// panel in the middle with the title, the message and "OK" over the dimmed game, until the
// player taps it or presses back). While a box shows it takes every touch and the back key;
// the game gets none of them.
//
// The notices build their own nodes, which the director draws over every scene as its
// notification node; the game's scenes never hold them.

#include <deque>
#include <string>
#include <utility>

namespace engine {
class Node;
}

namespace desktop {

class HostNotices {
  public:
    // How long a toast stays, as a phone's short toast does.
    static constexpr float kToastSeconds = 2.0f;
    // Toasts waiting behind the one shown; a later one beyond that is dropped (logged).
    static constexpr size_t kMaxWaitingToasts = 8;
    static constexpr const char* kFont = "fonts/DejaVuSans.ttf";

    HostNotices();
    ~HostNotices();
    HostNotices(const HostNotices&) = delete;
    HostNotices& operator=(const HostNotices&) = delete;

    // Queues a toast; an empty text shows nothing.
    void showToast(const std::string& text);
    // Queues a message box; the first shows at once.
    void showMessageBox(const std::string& title, const std::string& message);
    // Moves the toasts' time on by dt seconds, and lays out what shows for the window's
    // visible area.
    void update(float dt);

    // The node drawn over the game (the notices own it; it lives as long as they do).
    engine::Node* node() const { return root_; }
    // The toast on screen ("" for none).
    const std::string& toastShown() const { return toast_; }
    // The box on screen as (title, message); false when none shows.
    bool boxShown(std::pair<std::string, std::string>* box = nullptr) const;

    // Input while a box shows: true when the box takes it. A touch's end closes the box, as
    // does the back key.
    bool takeTouch(bool ended);
    bool takeBackKey();

    // Nothing shows or waits any more.
    void clear();

  private:
    void closeBox();
    void layOut();

    engine::Node* root_ = nullptr;  // retained
    std::deque<std::string> toasts_;
    std::deque<std::pair<std::string, std::string>> boxes_;
    std::string toast_;
    float toastLeft_ = 0.0f;
    bool dirty_ = true;
};

}  // namespace desktop
