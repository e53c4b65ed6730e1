/*
 * Keeps references in show order, newest at the back; entries of destroyed windows stay until
 * remove or closeTop prunes them, so top and count skip them.
 */
#include "ui/WindowStack.h"
#include "platform/core/Input.h"
#include "ui/ClosableWindow.h"
#include <algorithm>

void WindowStack::push(ClosableWindow& window) {
    // Without this a window shown twice would be listed and counted twice.
    remove(window);
    windows_.emplace_back(window);
}

void WindowStack::remove(ClosableWindow& window) {
    std::erase_if(windows_, [&](const Ref<ClosableWindow>& w) { return w.raw() == &window; });
    prune();
}

void WindowStack::prune() {
    std::erase_if(windows_, [](const Ref<ClosableWindow>& w) { return !w; });
}

ClosableWindow* WindowStack::top() const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

int WindowStack::count() const {
    return static_cast<int>(
        std::count_if(windows_.begin(), windows_.end(), [](const auto& w) { return w.alive(); }));
}

bool WindowStack::closeTop() {
    prune();
    ClosableWindow* w = top();
    return w && w->close();
}

void WindowStack::Update() {
    // Both keys down in one frame still close a single window.
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) closeTop();
}
