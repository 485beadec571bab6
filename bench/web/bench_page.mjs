// The page against a plain WebGL 2 page of the same work (bench/web/reference)
// in headless Chromium (SwiftShader, a CPU renderer like llvmpipe but another
// one), the frame rate uncapped: phases 8 and 11, each round a fresh page of
// each side in turns (which side goes first alternates), so that a change in
// the machine's load falls on both. Per phase: each side's time per frame
// (see frameTime) and their ratio (the median of the per-round ratios), the first
// frame (navigation start to the first frame drawn) and the bytes the visit
// fetched. With OTHER_ADDRESS (another build of the page, e.g. one without
// ASYNCIFY's indirect calls) a third side takes its turn too.
//   node bench_page.mjs PAGE_ADDRESS DATA_DIR [rounds] [frames] [OTHER_ADDRESS]
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(process.env.EMBM_PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");
const [pageAddress, dataDir, roundsArg, framesArg, otherAddress] = process.argv.slice(2);
const rounds = Number(roundsArg || 5), frames = Number(framesArg || 300);
const here = path.dirname(fileURLToPath(import.meta.url));

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const m = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[m] : (sorted[m - 1] + sorted[m]) / 2;
};

// The reference page and the data files it reads, from 127.0.0.1 only.
const FILES = {
    "/": [path.join(here, "reference", "index.html"), "text/html"],
    "/reference.js": [path.join(here, "reference", "reference.js"), "text/javascript"],
};
for (const name of ["base.jpg", "bump.jpg", "font.bmp"])
    FILES["/data/" + name] = [path.join(dataDir, name), name.endsWith(".bmp") ? "image/bmp" : "image/jpeg"];
for (const face of ["right", "left", "top", "bottom", "back", "front"])
    FILES[`/data/opengl/${face}.jpg`] = [path.join(dataDir, "opengl", face + ".jpg"), "image/jpeg"];
const server = http.createServer((request, response) => {
    const file = FILES[new URL(request.url, "http://x").pathname];
    if (!file) { response.writeHead(404).end(); return; }
    const body = fs.readFileSync(file[0]);
    response.writeHead(200, { "Content-Type": file[1], "Content-Length": body.length, "Cache-Control": "no-store" });
    response.end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const referenceAddress = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
    executablePath: process.env.EMBM_CHROMIUM || "/usr/bin/chromium", headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--disable-frame-rate-limit", "--disable-gpu-vsync"],
});

// The time per frame over whole cycles of the frame loop. Uncapped, headless
// Chromium runs the animation frames in bursts (a few dozen callbacks while
// the GPU process queues the work, then a pause of a few hundred ms while
// SwiftShader draws it): a median interval would measure only the queueing.
// From the first frame after the first pause to the first after the last.
function frameTime(times) {
    const intervals = times.slice(1).map((t, j) => t - times[j]);
    const typical = median(intervals);
    const pauses = [];
    intervals.forEach((d, j) => { if (d > 20 * typical && d > 20) pauses.push(j + 1); });
    if (pauses.length < 2) return (times[times.length - 1] - times[0]) / intervals.length;
    const first = pauses[0], last = pauses[pauses.length - 1];
    return (times[last] - times[first]) / (last - first);
}

// Each side's animation-frame callback first reads one pixel back, which
// waits until the GPU has drawn everything asked of it before (the same call
// on both sides; WebGL's finish() does not wait in Chromium). Without it an
// uncapped frame loop measures how fast the commands are queued: the
// reference page then runs at under a millisecond a frame while SwiftShader
// lags behind, and the page, whose own reads wait for it now and then, in
// bursts.
const WAIT_FOR_EACH_FRAME = `(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    let gl = null;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        const context = getContext.call(this, type, ...rest);
        if (type === "webgl2" && context) gl = context;
        return context;
    };
    const pixel = new Uint8Array(4);
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((t) => {
        if (gl && !gl.isContextLost() && gl.getParameter(gl.PIXEL_PACK_BUFFER_BINDING) === null &&
            gl.checkFramebufferStatus(gl.READ_FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE)
            gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        callback(t);
    });
})()`;

// One fresh page of one side in one phase: { first, frame, bytes }.
async function measure(side, phase) {
    // A context of its own: a first visit, which no cache or service worker serves.
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.evaluateOnNewDocument(WAIT_FOR_EACH_FRAME);
        await page.setViewport({ width: 1024, height: 800 });
        const seen = side.reference ? "referenceSeen" : "embmSeen";
        await page.goto(side.reference ? `${side.address}?phase=${phase}` : side.address);
        await page.waitForFunction((s) => window[s] && (window[s].firstFrame !== null || window[s].failure),
                                   { timeout: 60000, polling: 10 }, seen);
        const first = await page.evaluate((s) => {
            if (window[s].failure) throw new Error(String(window[s].failure));
            return window[s].firstFrame;
        }, seen);
        if (!side.reference) {
            await page.focus("#embm-canvas");
            for (let k = 8; k < phase; ++k) await page.keyboard.press(" ");  // the page starts in phase 8
        }
        const start = await page.evaluate((s) => window[s].frames, seen);
        await page.waitForFunction((s, n) => window[s].frames >= n, { timeout: 120000, polling: 100 },
                                   seen, start + 10 + frames);
        const times = await page.evaluate((s, n) => window[s].frameTimes.slice(-n), seen, frames + 1);
        // EMBM_BENCH_WEB_SHOTS=DIR: the last frame of each side and phase, to look at.
        if (process.env.EMBM_BENCH_WEB_SHOTS)
            await page.screenshot({ path: path.join(process.env.EMBM_BENCH_WEB_SHOTS, `${side.name}-phase${phase}.png`) });
        // What the visit fetched over the network, headers included.
        const bytes = await page.evaluate(() => performance.getEntriesByType("navigation")
            .concat(performance.getEntriesByType("resource")).reduce((sum, e) => sum + e.transferSize, 0));
        if (process.env.EMBM_BENCH_WEB_VERBOSE)
            console.log(`  ${side.name} ${phase}: ` + await page.evaluate(() => performance.getEntriesByType("resource")
                .map((e) => `${e.name.replace(/^.*\//, "")} ${e.transferSize}`).join(", ")));
        return { first, frame: frameTime(times), bytes };
    } finally {
        await context.close();
    }
}

const sides = [{ name: "page", address: pageAddress }, { name: "reference", address: referenceAddress, reference: true }];
if (otherAddress) sides.push({ name: "other", address: otherAddress });
const results = {};
try {
    for (const phase of [8, 11]) {
        results[phase] = Object.fromEntries(sides.map((s) => [s.name, []]));
        for (let r = 0; r < rounds; ++r) {
            const order = r % 2 ? [...sides].reverse() : sides;
            for (const side of order) results[phase][side.name].push(await measure(side, phase));
        }
    }
} finally {
    await browser.close();
    server.close();
}

const ms = (v) => v.toFixed(1);
const ratio = (a, b, key) => median(a.map((x, i) => x[key] / b[i][key])).toFixed(2);
for (const phase of [8, 11]) {
    const { page, reference, other } = results[phase];
    const f = (runs, key) => median(runs.map((x) => x[key]));
    console.log(`phase ${phase} frame: page / reference ${ratio(page, reference, "frame")} ` +
                `(medians ${ms(f(page, "frame"))} ms / ${ms(f(reference, "frame"))} ms; ` +
                `per round ${page.map((x, i) => (x.frame / reference[i].frame).toFixed(2)).join(", ")})`);
    console.log(`phase ${phase} first frame: page / reference ${ratio(page, reference, "first")} ` +
                `(${ms(f(page, "first"))} ms / ${ms(f(reference, "first"))} ms)`);
    console.log(`phase ${phase} bytes fetched: page / reference ${ratio(page, reference, "bytes")} ` +
                `(${(f(page, "bytes") / 1e6).toFixed(2)} MB / ${(f(reference, "bytes") / 1e6).toFixed(2)} MB)`);
    if (other)
        console.log(`phase ${phase} other build / page: frame ${ratio(other, page, "frame")}, ` +
                    `first frame ${ratio(other, page, "first")}, bytes ${ratio(other, page, "bytes")} ` +
                    `(${ms(f(other, "frame"))} ms, ${ms(f(other, "first"))} ms, ` +
                    `${(f(other, "bytes") / 1e6).toFixed(2)} MB)`);
}
