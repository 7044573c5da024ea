#pragma once
// The one application object of a layer test program, with the English library as the user
// resource library, and a helper that runs the message loop until a condition holds.

#include "iapplication.h"

#include <functional>

IApplication& TestApp();
// Processes events until done() is true or about five seconds have passed; returns done().
bool ProcessEventsUntil(const std::function<bool()>& done);
