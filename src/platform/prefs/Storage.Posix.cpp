#include "platform/prefs/Storage.h"

// SQLite's own syncs already put every commit on the disk.
void Storage::Committed() {}
void Storage::Flush() {}
