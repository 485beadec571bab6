// On a touch screen (the browser's touch emulation): a tap steps to the next
// phase, a one-finger drag turns the view as the 3ds left drag does, two
// fingers pinching apart come closer as the wheel does, and the row of
// buttons gives the other keys. A desktop page shows no buttons.
import test from "node:test";
import assert from "node:assert/strict";
import path from "node:path";

import * as web from "./page.mjs";
import { rmse, rmseRegion, size } from "./pictures.mjs";

const REFERENCE = process.env.EMBM_WEB_REFERENCE;
const TOLERANCE = Number(process.env.EMBM_WEB_TOLERANCE || 0.02);
const SAME = 0.002;
const linux = (phase) => path.join(REFERENCE, `phase${String(phase).padStart(2, "0")}.bmp`);

let browser;
test.before(async () => { browser = await web.launch(); });
test.after(async () => { await browser.close(); });

test("taps step the phases, a drag turns, a pinch comes closer, the buttons press keys", async () => {
    // Firefox's touch emulation gives touches but leaves the pointer
    // "fine": the address asks for the buttons there.
    const opened = await web.open(browser, "", { touch: true });
    const { page } = opened;
    await web.waitRunning(page);
    await web.placeCamera(opened);
    const o = await web.canvasOrigin(page);
    assert.ok(rmse(await web.screenshot(opened), linux(8)) <= TOLERANCE, "not the Linux build's phase 8");

    for (let i = 0; i < 3; ++i) {
        await page.touchscreen.tap(o.x + 600, o.y + 450);
        await web.waitFrames(page, 2);
    }
    const eleven = await web.screenshot(opened);
    assert.ok(rmse(eleven, linux(11)) <= TOLERANCE, "three taps from phase 8 do not show phase 11");

    // One finger, left and up: the view turns; the phase stays.
    const finger = await page.touchscreen.touchStart(o.x + 400, o.y + 300);
    await web.waitFrames(page, 2);
    for (let step = 1; step <= 4; ++step) {
        await finger.move(o.x + 400 - 15 * step, o.y + 300 - 10 * step);
        await web.waitFrames(page, 2);
    }
    await finger.end();
    await web.waitFrames(page, 3);
    const turned = await web.screenshot(opened);
    const d = rmse(turned, eleven);
    assert.ok(d > 0.02, `a drag did not turn the view (${d})`);

    // Two fingers apart: closer, so the cube fills more of the picture.
    const a = await page.touchscreen.touchStart(o.x + 380, o.y + 300);
    const b = await page.touchscreen.touchStart(o.x + 420, o.y + 300);
    await web.waitFrames(page, 2);
    for (let step = 1; step <= 4; ++step) {
        await a.move(o.x + 380 - 25 * step, o.y + 300);
        await b.move(o.x + 420 + 25 * step, o.y + 300);
        await web.waitFrames(page, 2);
    }
    await a.end();
    await b.end();
    await web.waitFrames(page, 3);
    const closer = await web.screenshot(opened);
    assert.ok(rmse(closer, turned) > 0.02, "a pinch did not move the camera");

    // The G button: the sphere map in the lower-left square.
    assert.equal(await page.$eval("#touch-keys", (row) => row.hidden), false);
    const g = await page.$('#touch-keys button[data-key="71"]');
    await g.tap();
    await web.waitFrames(page, 3);
    const overlay = await web.screenshot(opened);
    assert.ok(rmseRegion(overlay, closer, "256x256+0+344") > 0.05, "the G button drew no sphere map");
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

// A finger's drag from one point to another, in CSS pixels of the canvas,
// in a few moves with frames between them.
async function drag(page, o, from, to, steps = 4) {
    const finger = await page.touchscreen.touchStart(o.x + from[0], o.y + from[1]);
    await web.waitFrames(page, 1);
    for (let step = 1; step <= steps; ++step) {
        await finger.move(o.x + from[0] + ((to[0] - from[0]) * step) / steps,
                          o.y + from[1] + ((to[1] - from[1]) * step) / steps);
        await web.waitFrames(page, 1);
    }
    await finger.end();
    await web.waitFrames(page, 2);
}

// In the starting q3 mode, on a phone (3 device pixels per CSS pixel): the
// program's cursor follows the finger's way as it follows the mouse under
// the pointer lock, 0.005 radians per CSS pixel as on a desktop.
test("q3 mode on a phone: a tap only steps the phase, a drag turns by the drag and never moves", async () => {
    const opened = await web.open(browser, "", { fit: true, viewport: web.DEVICES["phone portrait"] });
    const { page } = opened;
    await web.waitRunning(page);
    await web.waitFrames(page, 3);
    const o = await web.canvasOrigin(page);
    const ratio = await page.$eval("#embm-canvas", (c) => c.width / c.getBoundingClientRect().width);
    assert.equal(ratio, 3);
    const start = await web.screenshot(opened);

    // A tap away from the middle: the next phase, and back with backspace
    // to the same view.
    await page.touchscreen.tap(o.x + 60, o.y + 50);
    await web.waitFrames(page, 3);
    assert.ok(rmse(await web.screenshot(opened), start) > 0.02, "a tap did not step the phase");
    await web.press(page, "Backspace");
    assert.ok(rmse(await web.screenshot(opened), start) <= SAME, "a tap turned or moved the camera");

    // 12 px right turns the view; 12 px left, from elsewhere, turns it
    // back: no step forward or back on the way (a button would be one).
    await drag(page, o, [100, 100], [112, 100]);
    assert.ok(rmse(await web.screenshot(opened), start) > 0.02, "a 12 px drag did not turn the view");
    await drag(page, o, [250, 200], [238, 200]);
    assert.ok(rmse(await web.screenshot(opened), start) <= SAME, "a 12 px drag moved the camera");

    // 2 pi / 0.005 = 1257 CSS pixels in four strokes turn once round: half
    // of it faces the other way, all of it the start again.
    await drag(page, o, [30, 140], [344, 140], 3);
    await drag(page, o, [30, 140], [344, 140], 3);
    const half = await web.screenshot(opened);
    await drag(page, o, [30, 140], [344, 140], 3);
    await drag(page, o, [30, 140], [345, 140], 3);
    const round = await web.screenshot(opened);
    const away = rmse(half, start), back = rmse(round, start);
    assert.ok(away > 0.05 && back < away / 5, `half a turn ${away}, a whole turn ${back} from the start`);
    // A third of it is a third of a turn (not once round at 3 per CSS pixel).
    await drag(page, o, [30, 140], [240, 140], 3);
    await drag(page, o, [30, 140], [239, 140], 3);
    const third = rmse(await web.screenshot(opened), start);
    assert.ok(third > 0.05, `419 CSS px turned the view ${third} from the start`);

    // The F11 button: the sphere map's picture arrives as F11's does.
    opened.shots += 1;
    await (await page.$('#touch-keys button[data-key="122"]')).tap();
    const sphereMap = await web.downloaded(opened.downloads, `screen${String(opened.shots).padStart(3, "0")}.bmp`);
    assert.deepEqual(size(sphereMap), { width: 256, height: 256, format: "BMP3" });

    // Esc asks first: "Go on" keeps the demo, "End the demo" ends it.
    const esc = await page.$('#touch-keys button[data-key="27"]');
    await esc.tap();
    const asked = await web.dialog(opened, { answer: "Go on" });
    assert.deepEqual(asked.buttons, ["End the demo", "Go on"]);
    await web.waitFrames(page, 3);
    assert.equal(await page.evaluate(() => window.embmSeen.stopped), null);
    await esc.tap();
    await web.dialog(opened, { answer: "End the demo" });
    assert.equal((await web.stopped(page)).status, 0);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

test("a desktop page shows no touch buttons", async () => {
    const opened = await web.open(browser);
    await web.waitRunning(opened.page);
    assert.equal(await opened.page.$eval("#touch-keys", (row) => row.hidden), true);
    assert.equal(await opened.page.$$eval("#touch-keys button", (b) => b.length), 0);
    await opened.page.close();
});
