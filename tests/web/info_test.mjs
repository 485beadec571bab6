// The page's Info button shows what `embm --info` prints on the desktop,
// from the running program: its version (CHANGELOG.md's), the WebGL
// context's renderer (checked against a canvas of the test's own in the
// same page), the way it draws on WebGL 2 and why, the data folder and the
// settings of the address; Close gives the picture back.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import * as web from "./page.mjs";

const CHANGELOG = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../CHANGELOG.md");
const VERSION = fs.readFileSync(CHANGELOG, "utf8").match(/^## (\d+\.\d+\.\d+) - /m)[1];

const field = (text, name) => (text.match(new RegExp(`^${name}: *(.*)$`, "m")) ?? [])[1];

test("Info shows the program's report of its context, path and settings", async (t) => {
    const browser = await web.launch();
    t.after(() => browser.close());
    const opened = await web.open(browser, "?language=1&renderableTexture=256");
    const { page } = opened;
    await web.waitRunning(page);
    // The q3 mouse mode holds the pointer lock, which sends every click to
    // the picture: the 3ds mode (C) gives the pointer back, as a person would.
    await web.press(page, "c");
    await page.waitForFunction(() => document.pointerLockElement === null, { timeout: 10000, polling: 50 });
    await page.click("#info-button");
    await page.waitForFunction(() => document.getElementById("info").open &&
                                     document.getElementById("info-text").textContent !== "",
                               { timeout: 10000, polling: 50 })
        .catch((e) => { throw new Error(`${e.message}; the page said: ${JSON.stringify(opened.messages.slice(-5))}`); });
    const text = await page.evaluate(() => document.getElementById("info-text").textContent);
    // The renderer as WebGL 2 names it to anyone who asks.
    const renderer = await page.evaluate(() => document.createElement("canvas").getContext("webgl2")
                                                   .getParameter(WebGL2RenderingContext.RENDERER));

    assert.equal(text.split("\n")[0], `embm ${VERSION}`);
    assert.equal(field(text, "OpenGL renderer"), renderer);
    assert.match(field(text, "OpenGL version"), /^OpenGL ES 3\.0/);
    assert.match(field(text, "profile"), /^ES \(OpenGL ES 3\.0\)/);
    assert.equal(field(text, "draws with"), "the shader layer");
    assert.equal(field(text, "  because"), "a core or ES context has no fixed pipeline");
    assert.equal(field(text, "data folder"), "/data");
    assert.match(text, /language Slovak, renderableTexture 256,/);
    assert.equal(field(text, "browser"), await page.evaluate(() => navigator.userAgent));

    await page.click("#info button");
    await page.waitForFunction(() => !document.getElementById("info").open, { timeout: 10000, polling: 50 });
    await web.waitFrames(page, 5);
    assert.deepEqual(opened.errors(), []);
});
