// Calling back once a widget has first been painted, that is, once the user can see it.
// Used to time the start-up against a bare Qt program that does the same.
#pragma once

#include <functional>

class QWidget;

namespace ruko {

// Calls `done` once, from the event loop, after the first paint of `widget`; nothing happens
// if the widget goes before that.
void whenFirstPainted(QWidget* widget, std::function<void()> done);

}  // namespace ruko
