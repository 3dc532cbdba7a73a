#pragma once
// The JNI backend: host calls become static Java method calls, and the host's native
// callbacks are registered on its bridge class and handed to deliverHostCallback.

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/host/HostCalls.h"

namespace engine::jni {

// The game's class names mapped to the host's binary class names.
std::map<std::string, std::string> defaultHostClasses();  // HostBridge, HostActivity in polyblock/host

class JniHostBackend : public HostBackend {
public:
    // Resolves the classes through env's class loader, so construct it on a Java thread
    // (JNI_OnLoad or a native method); a class that cannot be found makes all its methods missing.
    JniHostBackend(JavaVM* vm, JNIEnv* env, const std::map<std::string, std::string>& classes);
    ~JniHostBackend() override;
    JniHostBackend(const JniHostBackend&) = delete;
    JniHostBackend& operator=(const JniHostBackend&) = delete;

    // Supports the argument and result types Z, I, J, Ljava/lang/String; (and V results).
    // A missing method, an unsupported signature, arguments that do not match it, or an
    // exception thrown by the method all answer nullopt, with no Java exception left pending.
    std::optional<HostValue> callStatic(const HostCall& call) override;

private:
    jmethodID lookup(JNIEnv* env, jclass cls, const HostCall& call);

    JavaVM* vm_;
    std::map<std::string, jclass> classes_;  // global references
    std::mutex cacheMutex_;
    std::map<std::string, jmethodID> methods_;  // nullptr caches a missing method
};

// Registers the bridge class's native callbacks (rr, awd, gr, and sns, lb, sr, url, aws, awc,
// lar, hal which nothing listens to). Each copies its arguments and calls deliverHostCallback.
bool registerHostNatives(JNIEnv* env, const char* bridgeClass);

// The JNIEnv of the calling thread, attaching it to the VM if needed (detached again when the
// thread ends). nullptr when the VM refuses.
JNIEnv* envForThisThread(JavaVM* vm);

// Java strings are UTF-16; these convert exactly (unpaired surrogates and bad bytes become U+FFFD).
std::string toUtf8(JNIEnv* env, jstring s);  // "" for null
jstring newJavaString(JNIEnv* env, std::string_view utf8);
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine::jni
