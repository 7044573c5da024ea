#pragma once
// Layer-private: the controls of a dialog template, made as widgets of their kinds under the
// dialog's client, each marked with its id so that the control classes can take it over.

#include "layeronly.h"

#include "resourcetable.h"

#include <functional>
#include <vector>

class QWidget;

void BuildTemplateControls(QWidget* client, const std::vector<const res::Control*>& controls,
                           const std::function<void(unsigned long)>& onPushButton);
