#pragma once
// Little-endian raw records: 32-bit ints and one-byte bools, no header.

#include <cstdint>
#include <cstring>
#include <string>

class ByteWriter {
public:
    void putInt(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            bytes_ += static_cast<char>((u >> (8 * i)) & 0xff);
        }
    }
    void putByte(uint8_t v) { bytes_ += static_cast<char>(v); }
    void putBool(bool v) { putByte(v ? 1 : 0); }
    void putBytes(const std::string& s) { bytes_ += s; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads past the end (or after stop()) give zeros, as a value read into a zeroed temporary.
class ByteReader {
public:
    explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}

    int32_t getInt() {
        if (stopped_ || bytes_.size() - pos_ < 4 || pos_ > bytes_.size()) {
            pos_ = bytes_.size();
            return 0;
        }
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
        }
        pos_ += 4;
        return static_cast<int32_t>(u);
    }
    uint8_t getByte() {
        if (stopped_ || pos_ >= bytes_.size()) {
            return 0;
        }
        return static_cast<uint8_t>(bytes_[pos_++]);
    }
    bool getBool() { return getByte() != 0; }
    std::string getBytes(size_t n) {
        if (stopped_ || n > remaining()) {
            pos_ = bytes_.size();
            return {};
        }
        std::string s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    size_t remaining() const { return stopped_ ? 0 : bytes_.size() - pos_; }
    bool atEnd() const { return remaining() == 0; }
    // Treat everything after this point as missing.
    void stop() { stopped_ = true; }

private:
    const std::string& bytes_;
    size_t pos_ = 0;
    bool stopped_ = false;
};

struct IOHelper {
    // int L, then L bytes of UTF-8; the text ends at the first zero byte. L = -1 is the empty
    // text. A length below -1 or beyond the record cannot be trusted: the name reads as empty
    // and the rest of the record as missing.
    static std::string readUTF8String(ByteReader& in) {
        const int32_t len = in.getInt();
        if (len == -1 || len == 0) {
            return {};
        }
        if (len < -1 || static_cast<size_t>(len) > in.remaining()) {
            in.stop();
            return {};
        }
        std::string s = in.getBytes(static_cast<size_t>(len));
        const auto zero = s.find('\0');
        if (zero != std::string::npos) {
            s.resize(zero);
        }
        return s;
    }
};
