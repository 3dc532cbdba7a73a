// Plays the host app starting the game: a JVM loads libpolyblock.so through
// HostActivity.start (System.loadLibrary + nativeInit), then calls one native callback.
// Prints what happened; exits non-zero when Java reported an error.

#include <jni.h>

#include <cstdio>
#include <string>

namespace {

bool failed(JNIEnv* env, const char* step) {
    if (!env->ExceptionCheck()) return false;
    std::printf("probe: %s threw\n", step);
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace

int main() {
    std::string classPath = std::string("-Djava.class.path=") + POLYBLOCK_HOST_JAR;
    std::string libraryPath = std::string("-Djava.library.path=") + POLYBLOCK_LIBRARY_DIR;
    JavaVMOption options[] = {{classPath.data(), nullptr}, {libraryPath.data(), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::printf("probe: no JVM\n");
        return 2;
    }
    jclass activity = env->FindClass("polyblock/host/HostActivity");
    if (failed(env, "FindClass HostActivity")) return 1;
    jmethodID start = env->GetStaticMethodID(activity, "start", "(Ljava/lang/String;)V");
    if (failed(env, "HostActivity.start lookup")) return 1;
    env->CallStaticVoidMethod(activity, start, env->NewStringUTF("polyblock"));
    if (failed(env, "HostActivity.start")) return 1;

    // Registered by the library: without it this is an UnsatisfiedLinkError.
    jclass bridge = env->FindClass("polyblock/host/HostBridge");
    jmethodID rr = env->GetStaticMethodID(bridge, "rr", "(ZI)V");
    if (failed(env, "HostBridge.rr lookup")) return 1;
    env->CallStaticVoidMethod(bridge, rr, JNI_TRUE, 1);
    if (failed(env, "HostBridge.rr")) return 1;

    std::printf("probe: started\n");
    std::fflush(stdout);
    // Quits without DestroyJavaVM: the game's threads and singletons live until the process ends.
    return 0;
}
