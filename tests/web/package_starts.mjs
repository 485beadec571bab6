// The web package unpacks into one folder with the page's files, the README
// and the licence, and the page served from that folder runs the demo.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import * as web from "./page.mjs";

test("the unpacked web package holds the page and runs it", async (t) => {
    const top = fs.readdirSync(process.env.EMBM_WEB_UNPACKED);
    assert.equal(top.length, 1, `not one folder: ${top}`);
    assert.match(top[0], /^embm-\d+\.\d+\.\d+-web$/);
    const files = fs.readdirSync(path.join(process.env.EMBM_WEB_UNPACKED, top[0])).sort();
    assert.deepEqual(files, ["LICENSE", "README.md", "embm-256.png", "embm-48.png", "embm.css", "embm.data", "embm.js",
                             "embm.wasm", "embm.webmanifest", "embm_page.js", "embm_start.js", "embm_worker.js", "index.html"]);
    // Its README tells how to serve the folder, not how to build it.
    const readme = fs.readFileSync(path.join(process.env.EMBM_WEB_UNPACKED, top[0], "README.md"), "utf8");
    assert.match(readme, /python3 -m http\.server/);
    assert.doesNotMatch(readme, /scripts\//);
    const browser = await web.launch();
    t.after(() => browser.close());
    const opened = await web.open(browser);
    await web.waitRunning(opened.page);
    await web.waitFrames(opened.page, 10);
    // The package's service worker keeps the page for offline use.
    await opened.page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
                                                  (await caches.keys()).length === 1, { timeout: 30000, polling: 100 });
    assert.equal(await opened.page.evaluate(() => window.embmSeen.dialogs.length), 0);
    assert.deepEqual(opened.errors(), []);
});
