// Drives the page in headless Chromium: opening it with settings in the
// address, waiting for frames, pressing keys, and taking the program's own
// F11/F12 pictures as the browser downloads them.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(process.env.EMBM_PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");

export const BASE = process.env.EMBM_WEB_ADDRESS;  // http://127.0.0.1:PORT/

export async function launch() {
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

// The page opened at `query`, with every console message and page error
// kept, downloads into a fresh folder; `viewport` emulates a device.
export async function open(browser, query = "", { touch = false, before, fit = false, viewport } = {}) {
    const page = await browser.newPage();
    await page.setViewport(viewport ?? { width: 1024, height: 800, hasTouch: touch, isMobile: false });
    query = withSize(query, fit);
    const messages = [];
    page.on("console", (m) => messages.push({ type: m.type(), text: m.text() }));
    page.on("pageerror", (e) => messages.push({ type: "pageerror", text: e.message }));
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "embm-web-downloads-"));
    const session = await page.createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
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

// The next download of that name, once complete.
export async function downloaded(downloads, name, timeout = 20000) {
    const file = path.join(downloads, name);
    const end = Date.now() + timeout;
    while (Date.now() < end) {
        if (fs.existsSync(file) && !fs.existsSync(file + ".crdownload")) {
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
    await page.mouse.down();
    await waitFrames(page, 3);
    await page.mouse.move(o.x + 320, o.y + 250, { steps: 4 });
    await waitFrames(page, 3);
    await page.mouse.up();
    await waitFrames(page, 3);
}

