/*
 * Carries host calls and callbacks over JNI. An outgoing call names a class, a static method and a
 * JNI signature; the signature is parsed, the arguments are converted to match it, and the result
 * comes back as a value, or as nullopt when a step fails or Java throws. Incoming calls reach
 * small native functions that copy their arguments and queue them for the main program. A JNIEnv
 * belongs to one thread, so each outgoing call fetches its own, while classes are held as global
 * references that threads can share.
 */
#include "engine/host/JniHost.h"

#include "engine/Log.h"

namespace engine::jni {
namespace {

// One argument or result type of the signatures the bridge supports.
enum class JType { Void, Boolean, Int, Long, String };

// The parsed form of a JNI signature: "(ILjava/lang/String;)V" becomes the arguments Int and
// String with the result Void.
struct Signature {
    std::vector<JType> args;
    JType result = JType::Void;
};

// Reads one type at pos and moves pos past it. On failure pos and out are left as they were.
// Arrays, floating point types and classes other than String are refused.
bool parseType(const std::string& sig, size_t& pos, JType& out, bool allowVoid) {
    if (pos >= sig.size()) return false;
    switch (sig[pos]) {
        case 'V':
            // Void is valid only as a result, so the argument loop passes false.
            if (!allowVoid) return false;
            out = JType::Void;
            ++pos;
            return true;
        case 'Z':
            out = JType::Boolean;
            ++pos;
            return true;
        case 'I':
            out = JType::Int;
            ++pos;
            return true;
        case 'J':
            out = JType::Long;
            ++pos;
            return true;
        case 'L': {
            static const std::string kString = "Ljava/lang/String;";
            // compare stops at the end of sig, so a class name cut short counts as a mismatch and
            // is not read past.
            if (sig.compare(pos, kString.size(), kString) != 0) return false;
            out = JType::String;
            pos += kString.size();
            return true;
        }
        default:
            return false;
    }
}

bool parseSignature(const std::string& sig, Signature& out) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t pos = 1;
    while (pos < sig.size() && sig[pos] != ')') {
        JType t;
        if (!parseType(sig, pos, t, false)) return false;
        out.args.push_back(t);
    }
    // The text ran out before a closing bracket, as in "(I".
    if (pos >= sig.size()) return false;
    ++pos;
    if (!parseType(sig, pos, out.result, true)) return false;
    // Leftover characters make the signature invalid, as in "()VV".
    return pos == sig.size();
}

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    // Most JNI functions must not be called while an exception is pending, so failure paths clear
    // it before going on.
    env->ExceptionClear();
    return true;
}

// Detaches a thread from the VM when the thread ends. It lives in a thread_local that is given a
// vm only after envForThisThread has attached the thread, so threads that Java created are left
// alone.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};

// Fills jvalues from the call's arguments; false when they do not match the signature.
bool convertArgs(JNIEnv* env, const Signature& sig, const std::vector<HostValue>& args,
                 std::vector<jvalue>& out) {
    // Checked first because the loop indexes both lists with the same counter.
    if (args.size() != sig.args.size()) return false;
    out.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue& a = args[i];
        switch (sig.args[i]) {
            case JType::Boolean:
                // The signature decides which member of the jvalue union Java reads, so the held
                // type has to agree with it before the member is set.
                if (!std::holds_alternative<bool>(a)) return false;
                out[i].z = std::get<bool>(a) ? JNI_TRUE : JNI_FALSE;
                break;
            case JType::Int:
                if (!std::holds_alternative<int>(a)) return false;
                out[i].i = std::get<int>(a);
                break;
            case JType::Long:
                // A plain int is widened for a Java long. The reverse is refused: a 64-bit value
                // does not match an int parameter.
                if (std::holds_alternative<std::int64_t>(a))
                    out[i].j = std::get<std::int64_t>(a);
                else if (std::holds_alternative<int>(a))
                    out[i].j = std::get<int>(a);
                else
                    return false;
                break;
            case JType::String:
                if (!std::holds_alternative<std::string>(a)) return false;
                // This creates a local reference that belongs to the frame callStatic has pushed,
                // so popping the frame frees it. A null means that Java could not create the
                // string, and an exception may be pending.
                out[i].l = newJavaString(env, std::get<std::string>(a));
                if (!out[i].l) return false;
                break;
            // parseSignature admits no void argument, so this case only completes the switch.
            case JType::Void:
                return false;
        }
    }
    return true;
}

// Native callbacks: copy the arguments, then leave Java at once.
void JNICALL nativeRr(JNIEnv*, jclass, jboolean ok, jint id) {
    // Here the flag comes before the id, as in the Java signature (ZI)V; "gr", "sr" and "lar" take
    // the id first. Handlers must read their arguments in the same order.
    deliverHostCallback("rr", {HostValue(ok == JNI_TRUE), HostValue(static_cast<int>(id))});
}
void JNICALL nativeAwd(JNIEnv* env, jclass, jint type, jstring tag) {
    // The string is copied now because the jstring is valid only until this function returns to
    // Java.
    deliverHostCallback("awd", {HostValue(static_cast<int>(type)), HostValue(toUtf8(env, tag))});
}
void JNICALL nativeGr(JNIEnv*, jclass, jint id, jboolean ok) {
    deliverHostCallback("gr", {HostValue(static_cast<int>(id)), HostValue(ok == JNI_TRUE)});
}
// Shared body for the callbacks that carry an int and a string. The extra name parameter does not
// fit a JNI signature, so Java is bound to the thin wrappers below, which supply it.
void JNICALL nativeIntString(JNIEnv* env, jclass, jint a, jstring b, const char* name) {
    deliverHostCallback(name, {HostValue(static_cast<int>(a)), HostValue(toUtf8(env, b))});
}
void JNICALL nativeSns(JNIEnv* env, jclass c, jint a, jstring b) {
    nativeIntString(env, c, a, b, "sns");
}
void JNICALL nativeLb(JNIEnv* env, jclass c, jint a, jstring b) {
    nativeIntString(env, c, a, b, "lb");
}
void JNICALL nativeAws(JNIEnv* env, jclass c, jint a, jstring b) {
    nativeIntString(env, c, a, b, "aws");
}
void JNICALL nativeAwc(JNIEnv* env, jclass c, jint a, jstring b) {
    nativeIntString(env, c, a, b, "awc");
}
void JNICALL nativeSr(JNIEnv*, jclass, jint id, jboolean ok) {
    deliverHostCallback("sr", {HostValue(static_cast<int>(id)), HostValue(ok == JNI_TRUE)});
}
void JNICALL nativeLar(JNIEnv*, jclass, jint id, jboolean ok) {
    deliverHostCallback("lar", {HostValue(static_cast<int>(id)), HostValue(ok == JNI_TRUE)});
}
void JNICALL nativeUrl(JNIEnv* env, jclass, jstring u) {
    deliverHostCallback("url", {HostValue(toUtf8(env, u))});
}
void JNICALL nativeHal(JNIEnv*, jclass, jboolean ok) {
    deliverHostCallback("hal", {HostValue(ok == JNI_TRUE)});
}

}  // namespace

// The keys are the names a HostCall uses as its className; the values are the slash-separated
// names FindClass expects.
std::map<std::string, std::string> defaultHostClasses() {
    return {{"HostBridge", "polyblock/host/HostBridge"}, {"HostActivity", "polyblock/host/HostActivity"}};
}

JniHostBackend::JniHostBackend(JavaVM* vm, JNIEnv* env, const std::map<std::string, std::string>& classes)
    : vm_(vm) {
    for (const auto& [name, binaryName] : classes) {
        // Classes are resolved here once, because on a thread attached from native code Android's
        // FindClass sees only system classes. Construct the backend on a thread that can see the
        // application's classes.
        jclass local = env->FindClass(binaryName.c_str());
        if (!local) {
            clearException(env);
            engine::log("host class %s not found: its methods are missing", binaryName.c_str());
            // A missing class is no error for the backend: calls to it return nullopt.
            continue;
        }
        // A local reference is valid only on this thread and until control returns to Java; a
        // global one lasts until it is deleted.
        classes_[name] = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
}

JniHostBackend::~JniHostBackend() {
    JNIEnv* env = nullptr;
    // The thread is not attached just for this, so the backend should be destroyed on an attached
    // thread; only there are the references released.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return;
    for (auto& [name, cls] : classes_) env->DeleteGlobalRef(cls);
}

jmethodID JniHostBackend::lookup(JNIEnv* env, jclass cls, const HostCall& call) {
    // The key includes the signature, so overloads of one method get separate entries.
    const std::string key = describeHostCall(call);
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto it = methods_.find(key);
    // The hit may be null: missing methods are cached as well, so the lookup and its Java
    // exception happen only once per key.
    if (it != methods_.end()) return it->second;
    jmethodID id = env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str());
    if (!id) clearException(env);  // NoSuchMethodError: the method is simply missing
    methods_[key] = id;
    return id;
}

std::optional<HostValue> JniHostBackend::callStatic(const HostCall& call) {
    // classes_ is filled by the constructor and only read here, so it needs no lock, unlike the
    // method cache. The checks down to the method lookup come before the local frame is pushed, so
    // their early returns have nothing to pop.
    auto clsIt = classes_.find(call.className);
    if (clsIt == classes_.end()) return std::nullopt;
    Signature sig;
    if (!parseSignature(call.signature, sig)) {
        engine::log("host call %s: unsupported signature", describeHostCall(call).c_str());
        return std::nullopt;
    }
    JNIEnv* env = envForThisThread(vm_);
    if (!env) return std::nullopt;
    jmethodID method = lookup(env, clsIt->second, call);
    if (!method) return std::nullopt;

    // A local frame per call: a thread attached from native code never returns to Java to
    // free its local references.
    if (env->PushLocalFrame(static_cast<jint>(call.args.size()) + 4) != JNI_OK) {
        clearException(env);
        return std::nullopt;
    }
    std::vector<jvalue> args;
    if (!convertArgs(env, sig, call.args, args)) {
        // A failed string conversion may have left an exception pending. Popping the frame then
        // frees the strings made for earlier arguments.
        clearException(env);
        env->PopLocalFrame(nullptr);
        engine::log("host call %s: arguments do not match the signature", describeHostCall(call).c_str());
        return std::nullopt;
    }
    jclass cls = clsIt->second;
    const jvalue* argv = args.empty() ? nullptr : args.data();
    std::optional<HostValue> result;
    switch (sig.result) {
        case JType::Void:
            env->CallStaticVoidMethodA(cls, method, argv);
            // A void call that succeeds returns an optional holding monostate, so the caller can
            // tell it from nullopt.
            result = HostValue(std::monostate{});
            break;
        case JType::Boolean:
            result = HostValue(env->CallStaticBooleanMethodA(cls, method, argv) == JNI_TRUE);
            break;
        case JType::Int:
            result = HostValue(static_cast<int>(env->CallStaticIntMethodA(cls, method, argv)));
            break;
        case JType::Long:
            result = HostValue(static_cast<std::int64_t>(env->CallStaticLongMethodA(cls, method, argv)));
            break;
        case JType::String: {
            auto s = static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, argv));
            // After a throw the returned reference means nothing, and toUtf8 would make JNI calls
            // with the exception pending. The empty value stands in until the check below resets
            // the result.
            result = env->ExceptionCheck() ? HostValue() : HostValue(toUtf8(env, s));
            break;
        }
    }
    // This covers every result type: when Java has thrown, the number or flag read above is
    // undefined.
    if (clearException(env)) {
        engine::log("host call %s threw: the caller's default stands", describeHostCall(call).c_str());
        result.reset();
    }
    // The result is a native copy by now, so the argument strings and the returned string can go.
    env->PopLocalFrame(nullptr);
    return result;
}

bool registerHostNatives(JNIEnv* env, const char* bridgeClass) {
    jclass cls = env->FindClass(bridgeClass);
    if (!cls) {
        clearException(env);
        engine::log("host class %s not found: no native callbacks", bridgeClass);
        return false;
    }
    // Each signature must agree with both the Java declaration and the C++ parameters. The cast to
    // void* hides the second from the compiler, so change the two together.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("rr"), const_cast<char*>("(ZI)V"), reinterpret_cast<void*>(&nativeRr)},
        {const_cast<char*>("awd"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeAwd)},
        {const_cast<char*>("gr"), const_cast<char*>("(IZ)V"), reinterpret_cast<void*>(&nativeGr)},
        {const_cast<char*>("sns"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeSns)},
        {const_cast<char*>("lb"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeLb)},
        {const_cast<char*>("sr"), const_cast<char*>("(IZ)V"), reinterpret_cast<void*>(&nativeSr)},
        {const_cast<char*>("url"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeUrl)},
        {const_cast<char*>("aws"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeAws)},
        {const_cast<char*>("awc"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeAwc)},
        {const_cast<char*>("lar"), const_cast<char*>("(IZ)V"), reinterpret_cast<void*>(&nativeLar)},
        {const_cast<char*>("hal"), const_cast<char*>("(Z)V"), reinterpret_cast<void*>(&nativeHal)},
    };
    // Registration fails when a listed method is not declared native in the class, and it leaves a
    // Java exception to clear.
    const bool ok = env->RegisterNatives(cls, methods, sizeof methods / sizeof methods[0]) == JNI_OK;
    if (!ok) {
        clearException(env);
        engine::log("host class %s: native callbacks could not be registered", bridgeClass);
    }
    env->DeleteLocalRef(cls);
    return ok;
}

JNIEnv* envForThisThread(JavaVM* vm) {
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; other errors, such as an unsupported JNI
    // version, give null.
    if (rc != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    // Created on the first pass through here, so its destructor runs at thread exit. Later calls
    // on this thread find it attached and return early.
    static thread_local ThreadDetacher detacher;
    detacher.vm = vm;
    return env;
}

}  // namespace engine::jni
