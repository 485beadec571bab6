// The keys of the demo reach the program on the page as on the desktop:
// backspace, M and N, G, F11 and F12 (as downloads), H in both languages
// (chosen in the address), C with the pointer lock, V, and Escape.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import * as web from "./page.mjs";
import { rmse, rmseRegion, size } from "./pictures.mjs";

const REFERENCE = process.env.EMBM_WEB_REFERENCE;
const TOLERANCE = Number(process.env.EMBM_WEB_TOLERANCE || 0.02);
const linux = (phase) => path.join(REFERENCE, `phase${String(phase).padStart(2, "0")}.bmp`);
// Two pictures of one page with the same state: the same renderer, the same
// pixels but for rounding.
const SAME = 0.002;

let browser;
test.before(async () => { browser = await web.launch(); });
test.after(async () => { await browser.close(); });

// The 24-bit BMP header's size fields, read as the file says them.
function bmpHeader(file) {
    const b = fs.readFileSync(file);
    return { magic: b.toString("latin1", 0, 2), fileSize: b.readUInt32LE(2), width: b.readInt32LE(18),
             height: b.readInt32LE(22), bits: b.readUInt16LE(28), bytes: b.length };
}

test("backspace, M, N and G change the picture as on the desktop; F11 and F12 download BMPs", async () => {
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    await web.placeCamera(opened);
    for (let i = 0; i < 4; ++i) await web.press(page, "Backspace");  // 8 -> 4
    const four = await web.screenshot(opened);
    assert.ok(rmse(four, linux(4)) <= TOLERANCE, "four backspaces from phase 8 do not show phase 4");
    await web.press(page, "Backspace");
    const three = await web.screenshot(opened);
    assert.ok(rmse(three, linux(3)) <= TOLERANCE, "backspace from phase 4 does not show phase 3");
    await web.press(page, " ");

    await web.press(page, "m");
    const bumpier = await web.screenshot(opened);
    assert.ok(rmse(bumpier, four) > 2 * SAME, "M did not change the bump");
    await web.press(page, "n");
    const back = await web.screenshot(opened);
    assert.ok(rmse(back, four) <= SAME, "N after M did not give the first bump back");

    await web.press(page, "g");
    const overlay = await web.screenshot(opened);
    // The sphere map covers the lower-left 256 x 256 square (top-left
    // origin: +0+344 of 800 x 600); the rest stays.
    assert.ok(rmseRegion(overlay, four, "256x256+0+344") > 0.05, "G drew no sphere map");
    assert.ok(rmseRegion(overlay, four, "544x600+256+0") <= SAME, "G changed more than its square");
    await web.press(page, "g");

    const f11 = await web.screenshot(opened, "F11");
    // ImageMagick reads both as Windows bitmaps of the sizes the headers give.
    const read = size(f11);
    assert.deepEqual([read.width, read.height], [256, 256]);
    assert.match(read.format, /^BMP/);
    for (const [file, width, height] of [[f11, 256, 256], [four, 800, 600]]) {
        const h = bmpHeader(file);
        assert.deepEqual(h, { magic: "BM", fileSize: 54 + width * 3 * height, width, height, bits: 24,
                              bytes: 54 + width * 3 * height });
    }
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

// The canvas as the page shows it, text included (F12 leaves the text out).
async function canvasPicture(page, file) {
    await (await page.$("#embm-canvas")).screenshot({ path: file });
    return file;
}

test("H shows the help page in the language the address chooses", async (t) => {
    const dir = fs.mkdtempSync("/tmp/embm-web-help-");
    t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
    const pictures = {};
    for (const language of [0, 1]) {
        const opened = await web.open(browser, `?language=${language}`);
        const { page } = opened;
        await web.waitRunning(page);
        pictures[`plain${language}`] = await canvasPicture(page, `${dir}/plain${language}.png`);
        await page.keyboard.down("h");
        await web.waitFrames(page, 3);
        pictures[`help${language}`] = await canvasPicture(page, `${dir}/help${language}.png`);
        await page.keyboard.up("h");
        await web.waitFrames(page, 3);
        pictures[`after${language}`] = await canvasPicture(page, `${dir}/after${language}.png`);
        assert.deepEqual(opened.errors(), []);
        await page.close();
    }
    // Below the status rows (y 40 and on): the help page darkens the scene
    // and writes its lines; English and Slovak lines differ.
    const body = "800x540+0+40";
    for (const language of [0, 1]) {
        assert.ok(rmseRegion(pictures[`help${language}`], pictures[`plain${language}`], body) > 0.1,
                  `language ${language}: H showed no help page`);
        assert.ok(rmseRegion(pictures[`after${language}`], pictures[`plain${language}`], body) < 0.01,
                  `language ${language}: the help page stayed after H went up`);
    }
    assert.ok(rmseRegion(pictures.help0, pictures.help1, body) > 0.03, "the Slovak help is the English one");
    // The status line's phase row ("phase 8 to 11" / "faza 8 z 11:").
    assert.ok(rmseRegion(pictures.plain0, pictures.plain1, "400x16+0+16") > 0.05, "the status line is not Slovak");
});

test("C takes the pointer lock and q3 look turns the view; V resets the camera", async () => {
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    const o = await web.canvasOrigin(page);
    await web.press(page, "c");  // q3 -> 3ds: no lock
    assert.equal(await page.evaluate(() => document.pointerLockElement), null);
    await page.mouse.move(o.x + 400, o.y + 300);
    await web.press(page, "r");
    const reset = await web.screenshot(opened);
    // In 3ds mode a move without a button turns nothing.
    await page.mouse.move(o.x + 300, o.y + 250, { steps: 4 });
    await web.waitFrames(page, 3);
    assert.ok(rmse(await web.screenshot(opened), reset) <= SAME, "a plain mouse move turned the 3ds camera");

    await web.press(page, "c");  // 3ds -> q3: the lock
    await page.waitForFunction(() => document.pointerLockElement?.id === "embm-canvas", { timeout: 5000 });
    await web.lockedMove(page, { x: o.x + 300, y: o.y + 250 }, 60, 30);
    await web.waitFrames(page, 3);
    const turned = await web.screenshot(opened);
    assert.ok(rmse(turned, reset) > 0.02, "moving the mouse under the pointer lock did not turn the view");

    await web.press(page, "v");
    const afterV = await web.screenshot(opened);
    assert.ok(rmse(afterV, reset) <= SAME, "V did not reset the camera");
    // Escape under the lock belongs to the browser: it ends the lock, not the demo.
    await web.press(page, "Escape");
    assert.equal(await page.evaluate(() => window.embmSeen.stopped), null, "Escape under the pointer lock ended the demo");
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

test("the demo's keys are kept from the browser while the picture has the focus", async () => {
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    await page.evaluate(() => {
        window.keptKeys = [];
        document.addEventListener("keydown", (e) => window.keptKeys.push([e.key, e.defaultPrevented]));
    });
    // F1 last: it takes the page to full screen, with a new canvas.
    for (const key of ["F11", "F12", "Backspace", " ", "ArrowDown", "PageDown", "Home"]) {
        await page.keyboard.down(key);
        await page.keyboard.up(key);
    }
    await page.keyboard.down("Control");
    await page.keyboard.press("l");
    await page.keyboard.up("Control");
    await page.keyboard.press("F1");
    const kept = await page.evaluate(() => window.keptKeys);
    assert.deepEqual(kept.filter(([, prevented]) => !prevented), [], "keys the browser would act on");
    assert.equal(kept.length, 10);
    // The page has not scrolled or left (backspace, space, the arrows).
    assert.equal(await page.evaluate(() => window.scrollY), 0);
    await page.close();
});

test("Escape ends the demo and the page says so", async () => {
    const opened = await web.open(browser);
    await web.waitRunning(opened.page);
    await web.press(opened.page, "c");  // no pointer lock
    await opened.page.keyboard.press("Escape");
    const end = await web.stopped(opened.page);
    assert.equal(end.status, 0);
    assert.match(end.line, /ended/);
    assert.deepEqual(opened.errors(), []);
    await opened.page.close();
});
