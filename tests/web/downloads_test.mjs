// Firefox opens its Downloads panel on every F11/F12 picture, and the panel
// takes the keyboard from the page; the page says so in its status line and
// what gives the keys back (a click on the picture), after which C takes
// the pointer lock again. Chromium takes no focus on a download: no word.
import test from "node:test";
import assert from "node:assert/strict";

import * as web from "./page.mjs";

const RUNNING = "Running. Hold H for help; Escape ends the demo.";
const KEYS_TAKEN = "The browser's downloads took the keys: click the picture to go on.";
const statusLine = (page) => page.$eval("#status", (p) => p.textContent);

test("a download that takes the focus is named in the status line, and a click gives the keys back", async (t) => {
    const browser = await web.launch({ downloadsPanel: true });
    t.after(() => browser.close());
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    await web.press(page, "c");  // q3 -> 3ds: no lock
    await web.screenshot(opened);
    if (!web.FIREFOX) {
        await web.waitFrames(page, 10);
        assert.equal(await statusLine(page), RUNNING);
        assert.deepEqual(opened.errors(), []);
        return;
    }
    await page.waitForFunction((text) => document.getElementById("status").textContent === text,
                               { timeout: 10000, polling: 50 }, KEYS_TAKEN)
        .catch(() => { throw new Error("no word of the Downloads panel in 10 s"); });
    assert.equal(await page.evaluate(() => document.hasFocus()), false);

    // A person's click on the picture, through the X server.
    const o = await web.canvasOrigin(page);
    const [left, top] = await page.evaluate(() => [window.mozInnerScreenX, window.mozInnerScreenY]);
    web.xdotool("mousemove", Math.round(left + o.x + 400), Math.round(top + o.y + 300));
    web.xdotool("click", 1);
    await page.waitForFunction((text) => document.hasFocus() && document.getElementById("status").textContent === text,
                               { timeout: 10000, polling: 50 }, RUNNING)
        .catch(() => { throw new Error("the page did not get the keys back in 10 s after a click"); });
    await web.press(page, "c");  // 3ds -> q3: the lock
    await page.waitForFunction(() => document.pointerLockElement?.id === "embm-canvas", { timeout: 5000 })
        .catch(() => { throw new Error("C took no pointer lock in 5 s after the click"); });
    assert.deepEqual(opened.errors(), []);
});
