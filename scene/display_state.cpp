/*
 * Gives displayState its single definition, starting from the struct's default values.
 */
#include "scene/display_state.h"

DisplayState displayState;
