#pragma once

// Set by the loaders on a missing or unreadable file and by the scene set-up
// on a missing capability; the shell looks at it after the set-up.
extern bool loadFailed;
