// A person's own picture on the page: a file dropped on the page (or chosen
// with its file button) replaces the earth texture or the height map.
#pragma once

// Carries out the replacement the page asked for, if any: called between
// frames by PeekMessage, where the program may rebuild its Scene.
void replacePictureIfAsked();
