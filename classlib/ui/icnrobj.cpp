/*
 * Keeps a record's text and icon and has the container showing the record redraw it when either
 * one changes; every record is allocated through the global operator new and freed through the
 * global operator delete.
 */
#include "icnrobj.h"

#include "icnrctl.h"

#include <new>

ICnrObj::ICnrObj(const IString& text, const IFileIcon& icon) : text_(text), icon_(icon) {}

ICnrObj::ICnrObj(const ICnrObj& other) : text_(other.text_), icon_(other.icon_) {}

ICnrObj::~ICnrObj() = default;

void* ICnrObj::newRecord(std::size_t size) {
    return ::operator new(size);
}

void ICnrObj::deleteRecord(void* record) {
    ::operator delete(record);
}

ICnrObj& ICnrObj::setIconText(const IString& text) {
    text_ = text;
    if (container_)
        container_->refreshObject(this);
    return *this;
}

ICnrObj& ICnrObj::setIcon(const IFileIcon& icon) {
    icon_ = icon;
    if (container_)
        container_->refreshObject(this);
    return *this;
}

void ICnrObj::handleOpen(IContainerControl*) {}

// The copy constructor copies only text and icon, so the copy starts with no container.
ICnrObj* ICnrObj::objectCopy() {
    return new ICnrObj(*this);
}
