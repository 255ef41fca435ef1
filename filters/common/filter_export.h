#pragma once
// Marks a filter library's exported entry points. The libraries are built with
// hidden visibility, so that each keeps its own copy of the shared helpers
// (their state is per library) and only the interface's names are exported.

#define IE_EXPORT extern "C" __attribute__((visibility("default")))
