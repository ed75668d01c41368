#pragma once
#include "app/BaseController.h"

// Makes each dialog once and shows it. The dialogs themselves come with the popup framework.
class DialogManager : public BaseController {};
