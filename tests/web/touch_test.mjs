// On a touch screen (the browser's touch emulation): a tap steps to the next
// phase, a one-finger drag turns the view as the 3ds left drag does, two
// fingers pinching apart come closer as the wheel does, and the row of
// buttons gives the other keys. A desktop page shows no buttons.
import test from "node:test";
import assert from "node:assert/strict";
import path from "node:path";

import * as web from "./page.mjs";
import { rmse, rmseRegion } from "./pictures.mjs";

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
    const opened = await web.open(browser, web.FIREFOX ? "?touch=1" : "", { touch: true });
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

test("a desktop page shows no touch buttons", async () => {
    const opened = await web.open(browser);
    await web.waitRunning(opened.page);
    assert.equal(await opened.page.$eval("#touch-keys", (row) => row.hidden), true);
    assert.equal(await opened.page.$$eval("#touch-keys button", (b) => b.length), 0);
    await opened.page.close();
});
