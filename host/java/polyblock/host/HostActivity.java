package polyblock.host;

/** The activity side: loads the game's library and starts its native side. */
public final class HostActivity {
    private HostActivity() {}

    public static void feedback(String subject, String body) {
        HostBridge.set("feedback", subject + ":" + body);
    }

    /** Registered by the library when it is loaded. */
    private static native void nativeInit();

    /** What the activity does on creation: load the library, then initialise its native side. */
    public static void start(String library) {
        System.loadLibrary(library);
        nativeInit();
    }
}
