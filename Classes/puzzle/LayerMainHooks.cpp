/*
 * Holds the one process-wide set of hooks, built on first use.
 */
#include "puzzle/LayerMainHooks.h"

LayerMainHooks& LayerMainHooks::get() {
    static LayerMainHooks hooks;
    return hooks;
}
