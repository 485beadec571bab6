// The HDROP of the back-ends that implement the Win32 subset themselves: the
// paths of one drop, made when the window system delivers files to a window
// that accepts them, read with DragQueryFile and freed by DragFinish. Paths
// are bytes as the window system gave them (UTF-8 on Linux, as fopen takes
// them).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace win32subset {

struct DropList {
    std::vector<std::string> paths;
};

inline HDROP newDrop(std::vector<std::string> paths) {
    return reinterpret_cast<HDROP>(new DropList{std::move(paths)});
}

// DragQueryFile over the paths of a drop: the number of files for index
// 0xFFFFFFFF; the length of a path (without its terminator) for a null
// buffer; otherwise the path copied, cut to size - 1 characters and
// terminated, and the characters copied. An unknown index, or no drop,
// answers 0.
inline UINT queryPaths(const std::vector<std::string>* paths, UINT index, LPSTR buffer, UINT size) {
    if (!paths) return 0;
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(paths->size());
    if (index >= paths->size()) return 0;
    const std::string& path = (*paths)[index];
    if (!buffer) return static_cast<UINT>(path.size());
    if (size == 0) return 0;
    const size_t copied = path.size() < size - 1 ? path.size() : size - 1;
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
}

inline UINT dragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    const DropList* list = reinterpret_cast<const DropList*>(drop);
    return queryPaths(list ? &list->paths : nullptr, index, buffer, size);
}

inline void dragFinish(HDROP drop) { delete reinterpret_cast<DropList*>(drop); }

}  // namespace win32subset
