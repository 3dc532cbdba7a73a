#pragma once
// Every action and easing.

#include "engine/Action.h"
#include "engine/ActionEase.h"
#include "engine/ActionManager.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
