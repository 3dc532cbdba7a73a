/*
 * Carries calls between the game and its Java host. Each outgoing method packs a name, a JNI
 * signature and arguments into one HostCall, and an empty result means the call did not go
 * through; queries then return a fixed fallback, while the bool-returning actions report false. In
 * the other direction, JNI_OnLoad registers the native callbacks and installs the backend for
 * outgoing calls, and the host's later nativeInit call creates the application.
 */
#include "app/HostBridge.h"

#include <jni.h>

#include "app/EntryHook.h"
#include "app/ZelkSDK.h"
#include "engine/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/host/JniHost.h"

namespace {

// The same short name is a key in the class table that JNI_OnLoad looks up.
constexpr const char* kBridge = "HostBridge";

std::optional<engine::HostValue> invoke(const char* cls, const char* method, const char* signature,
                                        std::vector<engine::HostValue> args = {}) {
    // The signature is a JNI descriptor, so the arguments must match it in number, order and type.
    return engine::callHost(engine::HostCall{cls, method, signature, std::move(args)});
}

std::optional<engine::HostValue> invoke(const char* method, const char* signature,
                                        std::vector<engine::HostValue> args = {}) {
    return invoke(kBridge, method, signature, std::move(args));
}

}  // namespace

bool HostBridge::call(const char* method, const char* signature) {
    // True says only that the call went through. For a "V" method there is no result to look at,
    // so the host's own success arrives later, if at all, by another way.
    return invoke(method, signature).has_value();
}

bool HostBridge::call(const char* method, const char* signature, const std::string& arg) {
    return invoke(method, signature, {arg}).has_value();
}

bool HostBridge::call(const char* method, const char* signature, int arg) {
    return invoke(method, signature, {arg}).has_value();
}

void HostBridge::track(const std::string& event) {
    call("track", "(Ljava/lang/String;)V", event);
}

void HostBridge::trackEvent(const std::string& name, const std::string& values) {
    invoke("trackEvent", "(Ljava/lang/String;Ljava/lang/String;)V", {name, values});
}

void HostBridge::trackEvent(const std::string& name, const std::string& key, const std::string& value,
                            int number) {
    invoke("trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
           {name, key, value, number});
}

int HostBridge::getRemoteConfigInt(const std::string& key) {
    // A failed call and a real 0 look the same to the caller.
    return engine::hostResultInt(invoke("getRemoteConfigInt", "(Ljava/lang/String;)I", {key}), 0);
}

bool HostBridge::getRemoteConfigBoolean(const std::string& key) {
    // A failed call reads as a switch that is off; GameApp, for example, then keeps the default
    // board size.
    return engine::hostResultBool(invoke("getRemoteConfigBoolean", "(Ljava/lang/String;)Z", {key}), false);
}

std::string HostBridge::getRemoteConfigString(const std::string& key) {
    return engine::hostResultString(
        invoke("getRemoteConfigString", "(Ljava/lang/String;)Ljava/lang/String;", {key}), "");
}

std::string HostBridge::getConfig(int item) {
    // The fallback is an empty JSON object rather than empty text, so a caller that parses the
    // answer still gets an object.
    return engine::hostResultString(invoke("getConfig", "(I)Ljava/lang/String;", {item}), "{}");
}

void HostBridge::toast(const std::string& text) {
    call("toast", "(Ljava/lang/String;)V", text);
}

bool HostBridge::hasRewardAd(const std::string& tag) {
    return engine::hostResultBool(invoke("hasRewardAd", "(Ljava/lang/String;)Z", {tag}), false);
}

bool HostBridge::showRewardAd(const std::string& tag, int id) {
    // The id goes along so that the host can name the request when it reports the outcome. False
    // tells the caller that no outcome will follow from this call.
    return invoke("showRewardAd", "(Ljava/lang/String;I)V", {tag, id}).has_value();
}

void HostBridge::pauseGame() {
    call("pauseGame", "()V");
}
void HostBridge::onQuit() {
    call("onQuit", "()V");
}
void HostBridge::rate() {
    call("rate", "()V");
}

bool HostBridge::isLogin() {
    return engine::hostResultBool(invoke("isLogin", "()Z"), false);
}
bool HostBridge::isGoogleSupport() {
    return engine::hostResultBool(invoke("isGoogleSupport", "()Z"), false);
}
bool HostBridge::isGoogleLogin() {
    // False also when the host cannot be reached, so the score uploads that check it first are
    // skipped.
    return engine::hostResultBool(invoke("isGoogleLogin", "()Z"), false);
}

bool HostBridge::silentLoginGoogle(int id) {
    return call("silentLoginGoogle", "(I)V", id);
}
bool HostBridge::loginGoogle(int id) {
    return call("loginGoogle", "(I)V", id);
}

void HostBridge::closeBanner() {
    call("closeBanner", "()V");
}
void HostBridge::closeBanner(const std::string& slot) {
    call("closeBanner", "(Ljava/lang/String;)V", slot);
}
void HostBridge::closeNativeBanner() {
    call("closeNativeBanner", "()V");
}
void HostBridge::closeNativeBanner(const std::string& slot) {
    call("closeNativeBanner", "(Ljava/lang/String;)V", slot);
}

std::string HostBridge::me() {
    // With the "{}" fallback, login() reads a profile whose id, picture and name are all empty.
    return engine::hostResultString(invoke("me", "()Ljava/lang/String;"), "{}");
}

bool HostBridge::updateGoogleLeaderBoard(int id, const std::string& board, std::int64_t score) {
    // The "J" in the signature is a Java long, which is why the score is passed as a 64-bit value
    // while the id stays an int.
    return invoke("updateGoogleLeaderBoard", "(ILjava/lang/String;J)V", {id, board, score}).has_value();
}

void HostBridge::showGoogleLeaderBoard(const std::string& board) {
    call("showGoogleLeaderBoard", "(Ljava/lang/String;)V", board);
}

bool HostBridge::updateGoogleAchievement(int id, const std::string& name, int steps) {
    return invoke("updateGoogleAchievement", "(ILjava/lang/String;I)V", {id, name, steps}).has_value();
}

void HostActivity::feedback(const std::string& subject, const std::string& body) {
    // This method lives on the activity class, so the class is named instead of using the kBridge
    // default.
    invoke("HostActivity", "feedback", "(Ljava/lang/String;Ljava/lang/String;)V", {subject, body});
}

// ---- the library's JNI entry points (the host loads libpolyblock.so) ----

namespace {

// The host brings the native side up: the callbacks get their listeners, then the game its
// application object.
void JNICALL nativeInit(JNIEnv*, jclass) {
    engine::log("host bridge: native init");
    ZelkSDK::init();
    gameEntryHook();
}

bool registerActivityNatives(JNIEnv* env, const std::string& activityClass) {
    // FindClass leaves a Java exception pending when it fails. It has to be cleared before further
    // JNI calls, and the missing class is reported as false.
    jclass cls = env->FindClass(activityClass.c_str());
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeInit"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeInit)},
    };
    // The count must equal the number of entries in the table above. A method that the Java class
    // does not declare makes this fail, again with an exception pending.
    const bool ok = env->RegisterNatives(cls, methods, 1) == JNI_OK;
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // Without an environment for this thread nothing can be registered, and JNI_ERR makes the
    // host's library load fail.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return JNI_ERR;
    const auto classes = engine::jni::defaultHostClasses();
    const bool callbacks = engine::jni::registerHostNatives(env, classes.at("HostBridge").c_str());
    // A failed registration does not stop the load; it shows up as "missing" in the log line
    // below.
    const bool init = registerActivityNatives(env, classes.at("HostActivity"));
    // From here on, the calls made through invoke() have a backend that reaches Java. The host
    // calls nativeInit after the library has loaded, so the application is created with it in
    // place.
    engine::setHostBackend(std::make_shared<engine::jni::JniHostBackend>(vm, env, classes));
    engine::log("host bridge: JNI loaded (callbacks %s, init %s)", callbacks ? "registered" : "missing",
                init ? "registered" : "missing");
    return JNI_VERSION_1_6;
}
