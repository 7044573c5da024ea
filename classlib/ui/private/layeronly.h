#pragma once
// Every header of this directory includes this one first. They hold the layer's own workings
// (Qt's types, what a window keeps about its widget, the event forwarder) and are seen only by
// the layer's sources, which classlib_ui builds with CLASSLIB_UI_SOURCE defined and this
// directory on their include path. The program and the tests use the public headers one
// directory up; a test that needs more goes through a public seam there (IDMTestDrag,
// PlaceBeside, IWindow::qtWidget).
#ifndef CLASSLIB_UI_SOURCE
#error "A header private to classlib/ui: outside the layer, use its public headers."
#endif
