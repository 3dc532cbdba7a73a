#pragma once
// Named record files in the engine's writable directory ("<writable>/<name>_db").
//
// Writes go to "<path>.new" first and replace the record only after the bytes are flushed to
// disk, so a crash or a full disk during a save leaves the previous record intact.

#include <cstdio>
#include <string>

enum RMS_Operator {
    RMS_READ = 0,
    RMS_WRITE = 1,
};

class RecordStore {
public:
    static std::string recordPath(const std::string& name);

    // RMS_READ opens the record; RMS_WRITE opens its write-aside file (truncated). Null when
    // opening fails. A file opened for writing must be finished with closeRecordStore.
    static std::FILE* openRecordStore(const std::string& name, RMS_Operator op);
    // Closes a file from openRecordStore. For a write: flush, sync and rename over the record;
    // false (and the record left as it was) when any step fails.
    static bool closeRecordStore(const std::string& name, std::FILE* file, RMS_Operator op);

    // Whole-record helpers over the two above.
    static bool readRecord(const std::string& name, std::string& bytes);
    static bool writeRecord(const std::string& name, const std::string& bytes);

    static bool exists(const std::string& name);
    static bool deleteFile(const std::string& name);
};
