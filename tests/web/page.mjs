// Drives the page in a real browser: opening it with settings in the
// address, waiting for frames, pressing keys, and taking the program's own
// F11/F12 pictures as the browser downloads them. EMBM_BROWSER chooses the
// browser: chromium (headless, over CDP, the default) or firefox (Debian's
// firefox-esr over WebDriver BiDi, shown on the X display in DISPLAY: it
// has no WebGL without one).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(process.env.EMBM_PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");

export const BASE = process.env.EMBM_WEB_ADDRESS;  // http://127.0.0.1:PORT/

export const BROWSER = process.env.EMBM_BROWSER || "chromium";
export const FIREFOX = BROWSER === "firefox";
if (!["chromium", "firefox"].includes(BROWSER)) throw new Error(`EMBM_BROWSER is chromium or firefox, not ${BROWSER}`);

// Firefox's own settings for a test profile: downloads go straight to the
// folder the browser context names, without the Downloads panel (which
// would take the focus from the page after every F11/F12), and full screen
// comes without its warning.
const FIREFOX_PREFS = {
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": true,
    "browser.download.alwaysOpenPanel": false,
    "browser.download.always_ask_before_handling_new_types": false,
    "full-screen-api.warning.timeout": 0,
    "full-screen-api.transition-duration.enter": "0 0",
    "full-screen-api.transition-duration.leave": "0 0",
};

// downloadsPanel: Firefox as a visitor has it, opening its Downloads panel
// on every download.
export async function launch({ downloadsPanel = false } = {}) {
    if (FIREFOX) {
        if (!process.env.DISPLAY) throw new Error("Firefox needs an X display (DISPLAY) for WebGL");
        // puppeteer makes a fresh profile in a temporary folder.
        return puppeteer.launch({
            browser: "firefox",
            protocol: "webDriverBiDi",
            executablePath: process.env.EMBM_FIREFOX || "/usr/bin/firefox-esr",
            headless: false,
            args: ["--width=1100", "--height=900"],
            extraPrefsFirefox: downloadsPanel ? { ...FIREFOX_PREFS, "browser.download.alwaysOpenPanel": true } : FIREFOX_PREFS,
        });
    }
    return puppeteer.launch({
        executablePath: process.env.EMBM_CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
               "--window-size=1100,900"],
    });
}

// The size of the Linux build's pictures the page's are compared with: a
// page opened without a size in its address gets it (and so today's fixed
// canvas) unless it asks for the fitted page with `fit`.
export const FIXED_SIZE = "width=800&height=600";

export function withSize(query, fit) {
    if (fit || /[?&](width|height)=/i.test(query)) return query;
    return (query ? query + "&" : "?") + FIXED_SIZE;
}

// The devices the fitted page is checked on: CSS viewport, device pixel
// ratio, touch.
export const DEVICES = {
    "phone portrait": { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    "phone landscape": { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    "tablet": { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    "desktop": { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
};

// A fresh folder under the system's temporary folder, removed when the test
// file's process ends (EMBM_WEB_KEEP=1 keeps them for a look).
const scratchFolders = [];
process.on("exit", () => {
    if (process.env.EMBM_WEB_KEEP === "1") return;
    for (const folder of scratchFolders) fs.rmSync(folder, { recursive: true, force: true });
});
export function scratchFolder(prefix) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
    scratchFolders.push(folder);
    return folder;
}

// The page opened at `query` in a browser context of its own (its own
// storage and service workers), with every console message and page error
// kept, downloads into a fresh folder; `viewport` emulates a device.
export async function open(browser, query = "", { touch = false, before, fit = false, viewport } = {}) {
    const downloads = scratchFolder("embm-web-downloads-");
    const context = await browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: downloads } });
    const page = await context.newPage();
    page.once("close", () => context.close().catch(() => {}));
    await page.setViewport(viewport ?? { width: 1024, height: 800, hasTouch: touch, isMobile: false });
    query = withSize(query, fit);
    // Firefox's touch emulation gives touches but leaves its pointer fine,
    // so the page would not show its touch buttons: a touch device's page
    // asks for them in its address there.
    if (FIREFOX && (touch || viewport?.hasTouch) && !/[?&]touch=/.test(query)) {
        query = (query ? query + "&" : "?") + "touch=1";
    }
    const messages = [];
    page.on("console", (m) => messages.push({ type: m.type(), text: m.text() }));
    page.on("pageerror", (e) => messages.push({ type: "pageerror", text: e.message }));
    if (before) await before(page);
    await page.goto(BASE + query);
    // Errors, and the GL errors the browser reports as warnings (an
    // incomplete framebuffer, an invalid enum), which leave wrong pictures.
    const errors = () => messages.filter((m) => m.type === "error" || m.type === "pageerror" ||
                                                /GL_INVALID|WebGL: /.test(m.text));
    return { page, messages, downloads, errors };
}

export async function frames(page) { return page.evaluate(() => window.embmSeen.frames); }

// Waits until `count` more frames have been shown.
export async function waitFrames(page, count = 3, timeout = 20000) {
    const start = await frames(page);
    await page.waitForFunction((n) => window.embmSeen.frames >= n, { timeout, polling: 20 }, start + count);
}

export async function waitRunning(page) {
    await page.waitForFunction(() => window.embmSeen.frames >= 2 || window.embmSeen.stopped !== null, { timeout: 30000, polling: 50 });
    const stopped = await page.evaluate(() => window.embmSeen.stopped);
    if (stopped !== null) {
        const dialogs = await page.evaluate(() => window.embmSeen.dialogs);
        throw new Error(`the demo stopped (${stopped}) before its frames: ${JSON.stringify(dialogs)}`);
    }
    await page.focus("#embm-canvas");
}

// A key pressed for a few frames (the program reads held keys once a frame;
// a press shorter than a frame counts too, but commands are seen in the
// frame after).
export async function press(page, key, { hold = 1, after = 2 } = {}) {
    await page.keyboard.down(key);
    await waitFrames(page, hold);
    await page.keyboard.up(key);
    await waitFrames(page, after);
}

// The canvas's top-left corner on the page.
export async function canvasOrigin(page) {
    const box = await (await page.$("#embm-canvas")).boundingBox();
    return { x: box.x, y: box.y };
}

// A mouse move of (dx, dy) from `from` under the pointer lock, where the
// browser reports only relative motion. Chromium takes puppeteer's moves;
// WebDriver BiDi gives Firefox no relative motion, so there the X server's
// own pointer moves (xdotool on DISPLAY), in steps a frame apart.
export async function lockedMove(page, from, dx, dy, steps = 4) {
    if (!FIREFOX) {
        await page.mouse.move(from.x + dx, from.y + dy, { steps });
        return;
    }
    for (let i = 1; i <= steps; ++i) {
        const x = Math.round(dx * i / steps) - Math.round(dx * (i - 1) / steps);
        const y = Math.round(dy * i / steps) - Math.round(dy * (i - 1) / steps);
        xdotool("mousemove_relative", "--", x, y);
        await waitFrames(page, 1);
    }
}

// The next download of that name, once complete.
export async function downloaded(downloads, name, timeout = 20000) {
    const file = path.join(downloads, name);
    const end = Date.now() + timeout;
    while (Date.now() < end) {
        // Chromium and Firefox write a partial file beside it first.
        if (fs.existsSync(file) && !fs.existsSync(file + ".crdownload") && !fs.existsSync(file + ".part")) {
            const size = fs.statSync(file).size;
            await new Promise((r) => setTimeout(r, 100));
            if (size > 0 && fs.statSync(file).size === size) return file;
        }
        await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error(`no download ${name} in ${downloads}`);
}

// F12 (or F11): the picture the program writes, as the browser downloads it.
export async function screenshot(opened, key = "F12") {
    const name = "screen" + String(opened.shots = (opened.shots ?? -1) + 1).padStart(3, "0") + ".bmp";
    await press(opened.page, key);
    return downloaded(opened.downloads, name);
}

// The next dialog the page shows (one after another, each answered before
// the next): its caption, text and buttons; `answer` clicks a button by its
// label. The wait watches the page's console, not the page itself: a
// script run in the page counts as a user's gesture, which would let the
// browser grant what it refuses a page on its own (full screen).
export async function dialog(opened, { answer, timeout = 30000 } = {}) {
    const { page, messages } = opened;
    const taken = opened.dialogsTaken ?? 0;
    const end = Date.now() + timeout;
    const shownSoFar = () => messages.filter((m) => m.text.startsWith("embm dialog: ")).length;
    while (shownSoFar() <= taken) {
        if (Date.now() > end) throw new Error(`no dialog after ${taken} in ${timeout} ms`);
        await new Promise((r) => setTimeout(r, 50));
    }
    opened.dialogsTaken = taken + 1;
    const shown = await page.evaluate(() => ({
        caption: document.getElementById("message-caption").textContent,
        text: document.getElementById("message-text").textContent,
        buttons: [...document.querySelectorAll("#message-buttons button")].map((b) => b.textContent),
    }));
    if (answer) {
        const buttons = await page.$$("#message-buttons button");
        await buttons[shown.buttons.indexOf(answer)].click();
    }
    return shown;
}

export async function stopped(page, timeout = 30000) {
    await page.waitForFunction(() => window.embmSeen.stopped !== null, { timeout, polling: 50 });
    return page.evaluate(() => ({ status: window.embmSeen.stopped, line: document.getElementById("status").textContent }));
}

// The camera of tests/windows/phase_pictures.sh: 3ds mode, the cursor in
// the middle, reset, two wheel notches back, a drag left and up.
export async function placeCamera(opened) {
    const { page } = opened;
    const o = await canvasOrigin(page);
    await press(page, "c");
    await page.mouse.move(o.x + 400, o.y + 300);
    await waitFrames(page, 2);
    await press(page, "r");
    for (let notch = 0; notch < 2; ++notch) {
        await page.mouse.wheel({ deltaY: 100 });
        await waitFrames(page, 2);
    }
    await drag(page, { x: o.x + 400, y: o.y + 300 }, -80, -50);
}

// The X server's pointer, moved or pressed by xdotool on DISPLAY.
export function xdotool(...args) {
    execFileSync("xdotool", args.map(String), { timeout: 10000 });
}

// A left-button drag by (dx, dy) in 4 steps from `from`, where the mouse
// already is. The program hides the cursor while the button is down, and the
// page then takes the pointer lock; Firefox measures a move that WebDriver
// BiDi makes under the lock from the middle of its window, so there the X
// server's own pointer drags, from the same point on the screen.
export async function drag(page, from, dx, dy) {
    if (!FIREFOX) {
        await page.mouse.down();
        await waitFrames(page, 3);
        await page.mouse.move(from.x + dx, from.y + dy, { steps: 4 });
        await waitFrames(page, 3);
        await page.mouse.up();
        await waitFrames(page, 3);
        return;
    }
    const [left, top] = await page.evaluate(() => [window.mozInnerScreenX, window.mozInnerScreenY]);
    xdotool("mousemove", Math.round(left + from.x), Math.round(top + from.y));
    await waitFrames(page, 2);
    xdotool("mousedown", 1);
    await waitFrames(page, 3);
    await lockedMove(page, from, dx, dy);
    await waitFrames(page, 3);
    xdotool("mouseup", 1);
    await waitFrames(page, 3);
}


// The browser takes the page's WebGL context away and gives it back, as
// WEBGL_lose_context does it.
export async function loseContext(page) {
    await page.evaluate(() => {
        window.embmTestLoseContext = document.getElementById("embm-canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
        window.embmTestLoseContext.loseContext();
    });
}
export async function restoreContext(page) {
    await page.evaluate(() => window.embmTestLoseContext.restoreContext());
}

// The page's tab goes to the background behind another tab and comes back.
export async function sendToBackground(opened) {
    // Another tab of the page's own window (its browser context).
    opened.cover = await opened.page.browserContext().newPage();
    await opened.cover.bringToFront();
    await opened.page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 10000, polling: 50 });
}
export async function bringBack(opened) {
    await opened.page.bringToFront();
    await opened.cover.close();
    await opened.page.waitForFunction(() => document.visibilityState === "visible", { timeout: 10000, polling: 50 });
}

// Every file of the program's memory file system outside /dev and /proc,
// with its size.
export async function memoryFiles(page) {
    return page.evaluate(() => {
        const FS = window.Module.FS, files = {};
        const walk = (dir) => {
            for (const name of FS.readdir(dir)) {
                if (name === "." || name === "..") continue;
                const path = (dir === "/" ? "" : dir) + "/" + name;
                if (["/dev", "/proc", "/tmp", "/home"].includes(path)) continue;
                const node = FS.stat(path);
                if (FS.isDir(node.mode)) walk(path);
                else files[path] = node.size;
            }
        };
        walk("/");
        return files;
    });
}

// A browser without WebGL 2 (WebGL 1 stays).
export async function launchWithoutWebGL2() {
    return puppeteer.launch({
        executablePath: process.env.EMBM_CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-webgl2"],
    });
}

// The JS heap in use after a garbage collection, in bytes; null where the
// browser cannot tell.
export async function jsHeapUsed(page) {
    if (!page.browser().process() || !/chrom/i.test(await page.browser().version())) return null;
    const session = await page.createCDPSession();
    await session.send("HeapProfiler.collectGarbage");
    const { usedSize } = await session.send("Runtime.getHeapUsage");
    await session.detach();
    return usedSize;
}
