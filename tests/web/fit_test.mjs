// The page without a size in its address, on a phone (both ways up), a
// tablet and a desktop: nothing scrolls sideways, the picture, the lines and
// every button lie inside the viewport and the lines and buttons never over
// the picture, the drawing buffer has a pixel per device pixel, the text
// keeps its size on the screen whatever the pixel ratio (the help page's
// rows, measured on a screenshot, are 16 of the 600 rows of the text space
// over the picture), the sphere-map square (G) is 256 CSS pixels as on a
// desktop, and a turned phone gets a new picture size that the program
// draws all of.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";

import * as web from "./page.mjs";
import { mean, size } from "./pictures.mjs";

const MAX_RATIO = 3;  // device pixels per CSS pixel the page draws at most

let browser;
test.before(async () => { browser = await web.launch(); });
test.after(async () => { await browser.close(); });

// Where everything lies, in CSS pixels of the viewport.
async function geometry(page) {
    return page.evaluate(() => {
        const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
        const canvas = document.getElementById("embm-canvas");
        const parts = [...document.querySelectorAll("#status, #own-picture, #touch-keys button")]
            .map((e) => ({ name: e.id || "button " + e.textContent, ...box(e) }));
        return {
            viewport: { w: document.documentElement.clientWidth, h: document.documentElement.clientHeight },
            documentWidth: document.documentElement.scrollWidth,
            ratio: window.devicePixelRatio,
            canvas: box(canvas),
            buffer: { w: canvas.width, h: canvas.height },
            parts,
            buttons: document.querySelectorAll("#touch-keys button").length,
            rowShown: getComputedStyle(document.getElementById("touch-keys")).display !== "none",
        };
    });
}

function checkLayout(g, device, { touch, fill = false }) {
    const inside = (b) => b.x >= 0 && b.y >= 0 && b.x + b.w <= g.viewport.w + 0.5 && b.y + b.h <= g.viewport.h + 0.5;
    const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    assert.ok(g.documentWidth <= g.viewport.w, `${device}: the page is ${g.documentWidth} px wide in ${g.viewport.w}`);
    assert.ok(inside(g.canvas), `${device}: the picture ${JSON.stringify(g.canvas)} leaves the viewport`);
    for (const p of g.parts) {
        assert.ok(inside(p), `${device}: ${p.name} ${JSON.stringify(p)} leaves the viewport`);
        assert.ok(!overlap(p, g.canvas), `${device}: ${p.name} lies over the picture`);
    }
    if (!fill) assert.ok(Math.abs(g.canvas.w / g.canvas.h - 4 / 3) < 0.01, `${device}: the picture is not 4:3`);
    // The picture uses the room: at least half the viewport across or down.
    assert.ok(g.canvas.w >= 0.5 * g.viewport.w || g.canvas.h >= 0.5 * g.viewport.h, `${device}: the picture is small`);
    const ratio = Math.min(g.ratio, MAX_RATIO);
    assert.deepEqual(g.buffer, { w: Math.round(g.canvas.w * ratio), h: Math.round(g.canvas.h * ratio) },
                     `${device}: the drawing buffer is not the picture's CSS size times ${ratio}`);
    if (touch) {
        assert.ok(g.buttons >= 14, `${device}: ${g.buttons} touch buttons`);
    } else {
        assert.equal(g.buttons, 0);
        assert.equal(g.rowShown, false, `${device}: the hidden button row takes room`);
    }
}

// The row pitch of the help page in CSS pixels: the strongest period of
// the bright text rows in the left half of the picture, below the status
// rows.
function helpRowPitch(file, ratio) {
    const { width, height } = size(file);
    const top = Math.round(height * 3 / 37.5), bottom = Math.round(height * 28 / 37.5);
    const half = Math.floor(width / 2);
    const gray = execFileSync("convert", [file, "-crop", `${half}x${bottom - top}+0+${top}`, "+repage",
                                          "-colorspace", "gray", "-depth", "8", "gray:-"], { maxBuffer: 1 << 26 });
    const profile = [];
    for (let y = 0; y < bottom - top; ++y) {
        let bright = 0;
        for (let x = 0; x < half; ++x) if (gray[y * half + x] > 150) ++bright;
        profile.push(bright / half);
    }
    const m = profile.reduce((a, b) => a + b, 0) / profile.length;
    const lags = [];
    for (let lag = Math.round(4 * ratio); lag <= Math.round(40 * ratio); ++lag) {
        let sum = 0;
        for (let y = 0; y + lag < profile.length; ++y) sum += (profile[y] - m) * (profile[y + lag] - m);
        lags.push({ lag, r: sum / (profile.length - lag) });
    }
    const best = Math.max(...lags.map((l) => l.r));
    // The first peak near the best: the pitch, not a multiple of it.
    let i = lags.findIndex((l) => l.r >= 0.8 * best);
    while (i + 1 < lags.length && lags[i + 1].r > lags[i].r) ++i;
    return lags[i].lag / ratio;
}

// Where two pictures of one size differ: the box around it, in pixels.
function changedBox(a, b) {
    const out = execFileSync("convert", [a, b, "-compose", "difference", "-composite", "-colorspace", "gray",
                                         "-threshold", "4%", "-format", "%@", "info:"]).toString();
    const m = out.match(/^(\d+)x(\d+)\+(\d+)\+(\d+)/);
    assert.ok(m, `no box in ${out}`);
    return { w: Number(m[1]), h: Number(m[2]), x: Number(m[3]), y: Number(m[4]) };
}

async function helpPitch(opened, ratio) {
    const { page } = opened;
    // Phase 1: the sphere map in the middle, black at the sides, so the
    // help lines stand out.
    for (let i = 0; i < 7; ++i) await web.press(page, "Backspace", { after: 1 });
    await page.keyboard.down("h");
    await web.waitFrames(page, 4);
    const file = path.join(web.scratchFolder("embm-web-fit-"), "help.png");
    await (await page.$("#embm-canvas")).screenshot({ path: file });
    await page.keyboard.up("h");
    await web.waitFrames(page, 2);
    return helpRowPitch(file, ratio);
}

for (const [device, viewport] of Object.entries(web.DEVICES)) {
    test(`${device}: the picture fits, sharp, with its lines and buttons beside it`, async () => {
        const opened = await web.open(browser, "", { fit: true, viewport });
        const { page } = opened;
        await web.waitRunning(page);
        await web.waitFrames(page, 3);
        const g = await geometry(page);
        checkLayout(g, device, { touch: viewport.hasTouch });

        const pitch = await helpPitch(opened, Math.min(g.ratio, MAX_RATIO));
        const expected = g.canvas.h * 16 / 600;
        assert.ok(Math.abs(pitch - expected) <= 1,
                  `${device}: help rows ${pitch} CSS px apart on the screen, not ${expected.toFixed(2)}`);

        // The program draws all of its buffer: F12 takes the whole of it.
        const shot = await web.screenshot(opened);
        assert.deepEqual(size(shot), { width: g.buffer.w, height: g.buffer.h, format: "BMP3" });
        assert.ok(mean(shot) > 0.03, `${device}: the picture is dark`);

        // G: the sphere-map square in the lower-left corner is 256 CSS
        // pixels on every screen, as on a desktop.
        await web.press(page, "g");
        const square = changedBox(shot, await web.screenshot(opened));
        const ratio = Math.min(g.ratio, MAX_RATIO);
        assert.ok(Math.abs(square.w / ratio - 256) <= 1 && Math.abs(square.h / ratio - 256) <= 1 &&
                  square.x === 0 && square.y + square.h === g.buffer.h,
                  `${device}: the sphere-map square is ${JSON.stringify(square)} at ${ratio} device px per CSS px`);
        assert.deepEqual(opened.errors(), []);
        await page.close();
    });
}

test("a phone turned on its side: the page lays itself out again and the program draws the new size", async () => {
    const portrait = web.DEVICES["phone portrait"], landscape = web.DEVICES["phone landscape"];
    const opened = await web.open(browser, "", { fit: true, viewport: portrait });
    const { page } = opened;
    await web.waitRunning(page);
    const before = await geometry(page);
    await page.setViewport(landscape);
    await page.waitForFunction((w) => document.getElementById("embm-canvas").width !== w,
                               { timeout: 10000, polling: 50 }, before.buffer.w);
    await web.waitFrames(page, 3);
    const after = await geometry(page);
    checkLayout(after, "phone turned", { touch: true });
    assert.ok(after.canvas.h < before.canvas.h + 100 && after.canvas.w > before.canvas.w, "the picture did not turn");
    const shot = await web.screenshot(opened);
    assert.deepEqual(size(shot), { width: after.buffer.w, height: after.buffer.h, format: "BMP3" });
    // All of it drawn: the right edge, beyond the portrait buffer's width, is not black.
    const edge = Number(execFileSync("convert", [shot, "-crop", `60x${after.buffer.h}+${after.buffer.w - 60}+0`,
                                                 "-format", "%[fx:mean]", "info:"]));
    assert.ok(edge > 0.05, `the right edge of the turned picture is dark (${edge})`);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

test("?fill=1: all of the viewport but the lines' room, the lines not over it", async () => {
    for (const device of ["phone landscape", "desktop"]) {
        const viewport = web.DEVICES[device];
        const opened = await web.open(browser, "?fill=1", { fit: true, viewport });
        await web.waitRunning(opened.page);
        const g = await geometry(opened.page);
        checkLayout(g, `${device} filled`, { touch: viewport.hasTouch, fill: true });
        assert.ok(g.canvas.w * g.canvas.h > 0.6 * g.viewport.w * g.viewport.h, `${device}: the picture does not fill`);
        assert.deepEqual(opened.errors(), []);
        await opened.page.close();
    }
});

test("a size in the address keeps the fixed canvas", async () => {
    const opened = await web.open(browser, "?width=640&height=480", { viewport: web.DEVICES["phone portrait"] });
    await web.waitRunning(opened.page);
    const g = await geometry(opened.page);
    assert.deepEqual([g.canvas.w, g.canvas.h, g.buffer.w, g.buffer.h], [640, 480, 640, 480]);
    assert.deepEqual(opened.errors(), []);
    await opened.page.close();
});
