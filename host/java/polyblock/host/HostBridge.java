package polyblock.host;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The host side of the bridge as the JNI tests see it: a host whose answers come from a table
 * of settings, with some of the game's methods present and others left out on purpose (those
 * must read as missing on the native side). Outcomes of rewarded videos and sign-ins are
 * reported from a worker thread, as a real host does.
 */
public final class HostBridge {
    private static final Map<String, String> settings = new HashMap<>();
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> workers = new ArrayList<>();

    private HostBridge() {}

    // ---- control for tests ----
    public static synchronized void set(String key, String value) {
        if (value == null) settings.remove(key); else settings.put(key, value);
    }

    private static synchronized String setting(String key) { return settings.get(key); }

    private static synchronized void record(String call) { calls.add(call); }

    /** Every call so far, one per line. */
    public static synchronized String calls() { return String.join("\n", calls); }

    public static synchronized void reset() {
        settings.clear();
        calls.clear();
    }

    /** Waits for every outcome thread started so far. */
    public static void awaitWorkers() throws InterruptedException {
        List<Thread> started;
        synchronized (HostBridge.class) {
            started = new ArrayList<>(workers);
            workers.clear();
        }
        for (Thread t : started) t.join();
    }

    private static void onWorker(Runnable r) {
        Thread t = new Thread(r, "host-outcome");
        synchronized (HostBridge.class) { workers.add(t); }
        t.start();
    }

    // ---- methods the game calls (present) ----
    /** The configured text of the item; null when there is none. */
    public static String getConfig(int item) {
        record("getConfig:" + item);
        return setting("config." + item);
    }

    public static boolean getRemoteConfigBoolean(String key) {
        record("getRemoteConfigBoolean:" + key);
        return "true".equals(setting("remote." + key));
    }

    public static int getRemoteConfigInt(String key) {
        record("getRemoteConfigInt:" + key);
        String v = setting("remote." + key);
        return v == null ? 0 : Integer.parseInt(v);
    }

    public static void track(String event) { record("track:" + event); }

    public static void trackEvent(String name, String values) { record("trackEvent:" + name + ":" + values); }

    public static void toast(String text) { record("toast:" + text); }

    public static boolean hasRewardAd(String tag) {
        record("hasRewardAd:" + tag);
        return "true".equals(setting("reward." + tag));
    }

    /** Reports the outcome with rr from another thread; "reward.closed" also reports awd first. */
    public static void showRewardAd(final String tag, final int id) {
        record("showRewardAd:" + tag + ":" + id);
        final boolean watched = "true".equals(setting("reward.watched"));
        final String closedType = setting("reward.closed");
        onWorker(() -> {
            if (closedType != null) awd(Integer.parseInt(closedType), tag);
            rr(watched, id);
        });
    }

    public static boolean isGoogleLogin() {
        record("isGoogleLogin");
        return "true".equals(setting("google.login"));
    }

    public static void loginGoogle(final int id) {
        record("loginGoogle:" + id);
        final boolean ok = "true".equals(setting("google.allow"));
        onWorker(() -> gr(id, ok));
    }

    public static String me() {
        record("me");
        return setting("me");
    }

    public static void updateGoogleLeaderBoard(int id, String board, long score) {
        record("updateGoogleLeaderBoard:" + id + ":" + board + ":" + score);
    }

    /** A host fault: it throws, and the game must carry on with its default. */
    public static void rate() {
        record("rate");
        throw new IllegalStateException("no store on this host");
    }

    // Deliberately absent: getRemoteConfigString, trackEvent(4 args), pauseGame, onQuit, isLogin,
    // isGoogleSupport, silentLoginGoogle, closeBanner, closeNativeBanner, showGoogleLeaderBoard,
    // updateGoogleAchievement.

    // ---- native callbacks, registered by the game's library ----
    public static native void rr(boolean ok, int id);
    public static native void awd(int type, String tag);
    public static native void gr(int id, boolean ok);
    public static native void sns(int code, String data);
    public static native void lb(int code, String data);
    public static native void sr(int id, boolean ok);
    public static native void url(String link);
    public static native void aws(int code, String data);
    public static native void awc(int code, String data);
    public static native void lar(int id, boolean ok);
    public static native void hal(boolean ok);
}
