#pragma once
// The settings store: typed values by key in an SQLite database in the writable directory.
// Every set is committed before it returns, so a crash right after keeps it. Keys and values
// are bound as parameters, never pasted into SQL. A get of a missing key (or while the store
// cannot be opened) returns the default given.

#include <memory>
#include <string>

namespace engine {

class UserDefault {
public:
    // Opens getWritablePath() + "UserDefault.sqlite" on first use.
    static UserDefault* getInstance();
    // Closes the store; the next getInstance() opens it again (tests, a changed writable path).
    static void destroyInstance();
    static std::string databaseFileName() { return "UserDefault.sqlite"; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Every set is already durable; kept for callers that flush by habit.
    void flush() {}
    bool isOpen() const;
    const std::string& getPath() const { return _path; }

    ~UserDefault();

private:
    explicit UserDefault(const std::string& path);
    struct Db;
    std::unique_ptr<Db> _db;
    std::string _path;
};

}  // namespace engine
