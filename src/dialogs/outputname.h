#pragma once
// What the two file-name dialogs share: completing a typed name with a directory, refusing a
// name that is a directory or lies in a missing one, browsing for a name, and centring on the
// owner. Safe on any thread.

#include "istring.h"

class IEntryField;

class IWindow;

// A name without a '/' gets directory (which ends with '/') in front. Drives do not exist here:
// a name that starts with '/' is complete.
IString CompleteName(const IString& name, const IString& directory);
// Every trailing '/' removed.
IString WithoutTrailingSlashes(const IString& name);
// 0 when the name may be used; 32962 when it is an existing directory; 32964 when a directory
// on its way does not exist.
unsigned long RefusalOf(const IString& name);
// True when the name is not empty and not an existing directory.
bool CanBeFileName(const IString& name);
// Message 32962 (titled like the dialog) or 32964 (titled with a single blank), error icon, OK.
void ShowRefusal(IWindow* dialog, unsigned long message);
// The save-as file dialog titled with message 3010, owned by the dialog and starting in directory
// (where the output goes); when the user leaves it with OK, the chosen full path goes into field.
void BrowseForName(IWindow* dialog, IEntryField& field, const IString& directory);
// Moves dialog to the centre of owner (both frames on the desktop).
void CentreOnOwner(IWindow& dialog, IWindow* owner);
