// The start without data/: said at once, before the settings (which live in
// data/) are read and before any question, in English since no language has
// been chosen. The missing-file box names the marker file where the last
// folder would have had it; its plain line names every folder searched.
#pragma once

void reportNoDataFolder();
