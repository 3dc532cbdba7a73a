/*
 * Keeps each record in one file and replaces it through a second file beside it. A write goes to
 * the aside path, and closeRecordStore moves it over the record once its bytes are synced; reads
 * open the record directly. A caller that gives up halfway must close and remove the aside file
 * itself, as writeRecord does.
 */
#include "extension/RecordStore.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "engine/FileUtils.h"
#include "state/EngineGlue.h"

namespace {
std::string asidePath(const std::string& name) { return RecordStore::recordPath(name) + ".new"; }
}  // namespace

std::string RecordStore::recordPath(const std::string& name) {
    return glue::writablePath() + name + "_db";
}

std::FILE* RecordStore::openRecordStore(const std::string& name, RMS_Operator op) {
    if (op == RMS_READ) {
        return std::fopen(recordPath(name).c_str(), "rb");
    }
    return std::fopen(asidePath(name).c_str(), "wb");
}

bool RecordStore::closeRecordStore(const std::string& name, std::FILE* file, RMS_Operator op) {
    if (file == nullptr) {
        return false;
    }
    if (op == RMS_READ) {
        std::fclose(file);
        return true;
    }
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    // fsync only covers what has left the stdio buffer, so the flush has to come first.
    ok = ok && ::fsync(fileno(file)) == 0;
    // fclose stands on the left so that the file is closed even when an earlier step failed.
    ok = (std::fclose(file) == 0) && ok;
    const std::string aside = asidePath(name);
    if (ok && std::rename(aside.c_str(), recordPath(name).c_str()) == 0) {
        // the rename is only safe from a power cut once the folder is on disk too
        if (!engine::FileUtils::syncFolderOf(recordPath(name))) {
            glue::log("record %s: folder not synced: %s", name.c_str(), std::strerror(errno));
        }
        // The record is already replaced here, so a failed folder sync is logged but still counts
        // as saved.
        return true;
    }
    glue::log("record %s not saved: %s", name.c_str(), std::strerror(errno));
    std::remove(aside.c_str());
    return false;
}

bool RecordStore::readRecord(const std::string& name, std::string& bytes) {
    bytes.clear();
    std::FILE* f = openRecordStore(name, RMS_READ);
    if (f == nullptr) {
        return false;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.append(buf, n);
    }
    closeRecordStore(name, f, RMS_READ);
    return true;
}

bool RecordStore::writeRecord(const std::string& name, const std::string& bytes) {
    std::FILE* f = openRecordStore(name, RMS_WRITE);
    if (f == nullptr) {
        return false;
    }
    // Empty bytes are accepted: 0 written equals 0 wanted, and an empty record is saved.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (!written) {
        std::fclose(f);
        std::remove(asidePath(name).c_str());
        glue::log("record %s not saved: short write", name.c_str());
        return false;
    }
    return closeRecordStore(name, f, RMS_WRITE);
}

bool RecordStore::exists(const std::string& name) {
    return ::access(recordPath(name).c_str(), F_OK) == 0;
}

bool RecordStore::deleteFile(const std::string& name) {
    return std::remove(recordPath(name).c_str()) == 0;
}
