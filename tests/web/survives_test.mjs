// The page lives through what a browser does to it: its WebGL context taken
// away and given back, its tab sent to the background with a key held, the
// focus going elsewhere, and many screenshots.
import test from "node:test";
import assert from "node:assert/strict";

import * as web from "./page.mjs";
import { rmse, mean } from "./pictures.mjs";

// Two F12 pictures of one camera on one page differ by rounding alone.
const SAME = 0.002;

test("a lost context comes back: the Scene is built again with the phase, modes and bumpiness kept", async (t) => {
    const browser = await web.launch();
    t.after(() => browser.close());
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    // Not the start's phase, bumpiness and camera type (the walking camera
    // after a reset), so that a rebuild that forgot them shows.
    await web.press(page, " ");
    for (let i = 0; i < 3; ++i) await web.press(page, "m");
    for (const key of ["c", "r", "v", "v"]) await web.press(page, key);
    const before = await web.screenshot(opened);
    assert.ok(mean(before) > 0.05, "the picture before the loss is dark");

    await web.loseContext(page);
    await page.waitForFunction(() => window.embmSeen.contextLosses === 1, { timeout: 10000, polling: 50 });
    const lost = await page.$eval("#status", (e) => e.textContent);
    assert.match(lost, /WebGL context lost/);
    assert.match(lost, /reload the page/);
    // The program goes on through its frames while the context is away.
    await web.waitFrames(page, 5);
    await web.restoreContext(page);
    await web.waitFrames(page, 5);
    assert.match(await page.$eval("#status", (e) => e.textContent), /^Running/);

    // The new Camera starts where a new Camera starts (as after F1); R puts
    // it where the picture before the loss was taken.
    await web.press(page, "r");
    const after = await web.screenshot(opened);
    const d = rmse(before, after);
    t.diagnostic(`before the loss against after the return: ${d.toFixed(4)}`);
    assert.ok(d <= SAME, `the picture after the return differs by ${d}`);
    // And the program goes on as before: the next phase draws.
    await web.press(page, " ");
    assert.ok(rmse(after, await web.screenshot(opened)) > 0.02, "space after the return changed nothing");
    assert.deepEqual(opened.errors(), []);
});

test("a key held while the page loses the focus is let go: the camera stays where it was", async (t) => {
    const browser = await web.launch();
    t.after(() => browser.close());
    const cases = [
        ["the tab sent to the background", web.sendToBackground, web.bringBack],
        ["the focus given to another part of the page", (o) => o.page.focus("#picture-file"),
         (o) => o.page.focus("#embm-canvas")],
    ];
    for (const [what, away, back] of cases) {
        const opened = await web.open(browser);
        const { page } = opened;
        await web.waitRunning(page);
        // W walks forward: held over frames, then no key-up reaches the
        // canvas (it is let go elsewhere).
        const start = await web.screenshot(opened);
        await page.keyboard.down("w");
        await web.waitFrames(page, 3);
        await away(opened);
        await new Promise((r) => setTimeout(r, 1000));
        await back(opened);
        await web.waitFrames(page, 3);
        const returned = await web.screenshot(opened);
        assert.ok(rmse(start, returned) > SAME, `${what}: W held for frames did not move the camera`);
        await web.waitFrames(page, 30);
        const later = await web.screenshot(opened);
        const d = rmse(returned, later);
        t.diagnostic(`${what}: moved by ${d.toFixed(4)} in 30 frames after the return`);
        assert.ok(d <= SAME, `${what}: the camera went on moving after the return (${d})`);
        await page.keyboard.up("w");
        assert.deepEqual(opened.errors(), [], what);
        await page.close();
    }
});

test("screenshots leave nothing in the memory file system; the downloads are numbered on", async (t) => {
    const browser = await web.launch();
    t.after(() => browser.close());
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    const files = await web.memoryFiles(page);
    const heapBefore = await web.jsHeapUsed(page);
    // web.screenshot waits for screen000.bmp, screen001.bmp, ... in turn.
    for (let i = 0; i < 20; ++i) await web.screenshot(opened);
    await web.waitFrames(page, 3);
    const after = await web.memoryFiles(page);
    const megabytes = (bytes) => (bytes / 1048576).toFixed(1);
    const stored = (all) => Object.values(all).reduce((sum, size) => sum + size, 0);
    t.diagnostic(`memory files: ${megabytes(stored(files))} MB before, ${megabytes(stored(after))} MB after 20 shots; ` +
                 `JS heap: ${heapBefore === null ? "not measured" :
                             megabytes(heapBefore) + " MB before, " + megabytes(await web.jsHeapUsed(page)) + " MB after"}`);
    assert.deepEqual(after, files);
    assert.deepEqual(opened.errors(), []);
});
