/*
 * Creates the one application object on first use, and pumps the event loop with one-millisecond
 * pauses, at most 5000 rounds, until a condition holds.
 */
#include "uitestapp.h"

#include <QCoreApplication>
#include <QThread>

IApplication& TestApp() {
    static IApplication* app = [] {
        auto* created = new IApplication();
        created->setUserResourceLibrary("english");
        return created;
    }();
    return *app;
}

bool ProcessEventsUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}
