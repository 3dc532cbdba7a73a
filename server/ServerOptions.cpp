/*
 * Turns the command line and the signing word into one ServerOptions. parseServerOptions() first
 * goes through the arguments, checking each value as it is met, and then makes the checks that
 * need the whole line: the required files, the word and the default number of connections.
 * Everything is gathered in a local copy, so *out stays untouched on failure.
 */
#include "ServerOptions.h"

#include <fstream>
#include <sstream>

namespace pbserver {
namespace {

// The used count refuses trailing characters such as "5x", and stod throws on text that is no
// number or is out of range. *out may have been written even when the result is false.
bool number(const std::string& text, double* out) {
    try {
        size_t used = 0;
        *out = std::stod(text, &used);
        return used == text.size() && *out >= 0;
    } catch (...) {
        return false;
    }
}

// Goes through double, so "1e3" is accepted as 1000, while "2.5" is refused because it differs
// from its integer part.
bool whole(const std::string& text, int* out) {
    double d = 0;
    if (!number(text, &d) || d != static_cast<int>(d) || d > 1e6) return false;
    *out = static_cast<int>(d);
    return true;
}

// A word file often ends in a newline, which would otherwise count towards the word's length and
// fail validWord().
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t start = s.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : s.substr(start);
}

}  // namespace

const char* serverUsage() {
    return "usage: polyblock-server --cert FILE --key FILE [--signing-word-file FILE]\n"
           "                        [--listen HOST:PORT] [--sqlite FILE | --postgres CONNINFO]\n"
           "                        [--threads N] [--db-connections N] [--stamp-window SECONDS]\n"
           "                        [--player-rate PER_SECOND] [--address-rate PER_SECOND]\n"
           "The signing word comes from --signing-word-file or POLYBLOCK_SIGNING_WORD.\n";
}

bool parseServerOptions(const std::vector<std::string>& args, const std::function<const char*(const char*)>& getenv,
                        ServerOptions* out, std::string* error) {
    ServerOptions o;
    std::string wordFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // Every option except help takes a value, so a last argument without one is refused before
        // its name is even looked at. Whatever follows an option is its value, even if it begins
        // with dashes.
        if (i + 1 >= args.size()) {
            *error = "unknown option or missing value: " + a;
            return false;
        }
        const std::string v = args[++i];
        double d = 0;
        if (a == "--cert") {
            o.https.certFile = v;
        } else if (a == "--key") {
            o.https.keyFile = v;
        } else if (a == "--signing-word-file") {
            wordFile = v;
        } else if (a == "--listen") {
            // The last colon separates the port, because an IPv6 host contains colons itself:
            // "[::1]:8443" splits into "[::1]" and 8443, and the brackets are then removed to
            // leave "::1".
            const size_t colon = v.rfind(':');
            int port = 0;
            if (colon == std::string::npos || !whole(v.substr(colon + 1), &port) || port > 65535) {
                *error = "--listen wants HOST:PORT";
                return false;
            }
            o.https.host = v.substr(0, colon);
            if (o.https.host.size() > 2 && o.https.host.front() == '[' && o.https.host.back() == ']')
                o.https.host = o.https.host.substr(1, o.https.host.size() - 2);
            o.https.port = port;
        } else if (a == "--sqlite") {
            o.sqliteFile = v;
        } else if (a == "--postgres") {
            o.postgres = v;
            o.usePostgres = true;
        } else if (a == "--threads") {
            if (!whole(v, &o.https.threads) || o.https.threads < 1) {
                *error = "--threads wants a positive number";
                return false;
            }
        } else if (a == "--db-connections") {
            if (!whole(v, &o.dbConnections) || o.dbConnections < 1) {
                *error = "--db-connections wants a positive number";
                return false;
            }
        } else if (a == "--stamp-window") {
            int s = 0;
            if (!whole(v, &s) || s < 1) {
                *error = "--stamp-window wants seconds";
                return false;
            }
            o.service.stampWindowSeconds = s;
        } else if (a == "--player-rate" && number(v, &d)) {
            o.service.playerRequestsPerSecond = d;
            // The burst follows the rate but never falls below the default: 4 per second allows 20
            // at once, 1 per second still 10. A rate of 0 turns the limit off. A value that is no
            // number fails the condition above and ends in the last branch.
            o.service.playerBurst = std::max(10.0, d * 5);
        } else if (a == "--address-rate" && number(v, &d)) {
            o.service.addressRequestsPerSecond = d;
            // In the same way 100 per second gives a burst of 400, and 50 or less gives 200.
            o.service.addressBurst = std::max(200.0, d * 4);
        } else {
            *error = "unknown option or bad value: " + a + " " + v;
            return false;
        }
    }
    // Checked before the required options, so asking for help works without a certificate or a
    // signing word.
    if (o.help) {
        *out = o;
        return true;
    }
    if (o.https.certFile.empty() || o.https.keyFile.empty()) {
        *error = "--cert and --key are required (the server speaks HTTPS only)";
        return false;
    }
    std::string word;
    // A named file wins over the environment; if it cannot be read, that is an error and the
    // variable is not tried.
    if (!wordFile.empty()) {
        std::ifstream in(wordFile);
        if (!in) {
            *error = "cannot read the signing word file " + wordFile;
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        word = trimmed(text.str());
    } else if (const char* env = getenv("POLYBLOCK_SIGNING_WORD")) {
        word = trimmed(env);
    } else {
        *error = "no signing word: give --signing-word-file or set POLYBLOCK_SIGNING_WORD";
        return false;
    }
    if (!TokenCheck::validWord(word)) {
        *error = "the signing word must be six ASCII letters";
        return false;
    }
    o.service.signingWord = word;
    // Zero can only mean that the option was not given, since the loop refuses values below 1. It
    // is settled here because --threads may stand anywhere on the line.
    if (o.dbConnections == 0) o.dbConnections = o.https.threads;
    *out = o;
    return true;
}

}  // namespace pbserver
