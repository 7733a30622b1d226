#pragma once
// Keeps the preference store's file beyond this run. On a desktop the file system holds what SQLite
// committed and both calls do nothing; in a browser the files live in memory and are copied to the
// page's IndexedDB, once per batch of committed writes rather than once per write.
namespace Storage {
// A write reached the store's file (called under the store's lock, so it only takes note).
void Committed();
// Copies what was committed since the last copy to lasting storage; the host calls it after each frame.
void Flush();
}  // namespace Storage
