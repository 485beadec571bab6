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
    // When each frame's work began (after the wait), for its main-thread time.
    const starts = window.benchFrameStarts = [];
    window.requestAnimationFrame = (callback) => request((t) => {
        if (gl && !gl.isContextLost() && gl.getParameter(gl.PIXEL_PACK_BUFFER_BINDING) === null &&
            gl.checkFramebufferStatus(gl.READ_FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE)
            gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        starts.push(performance.now());
        if (starts.length > 600) starts.splice(0, 300);
        callback(t);
    });
})()`;

// For a separate visit, not a timed one: every WebGL call counted by name,
// and the bytes the buffer writes carry (window.benchCalls).
const COUNT_CALLS = `(() => {
    const calls = window.benchCalls = { bufferBytes: 0 };
    const proto = WebGL2RenderingContext.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
        const d = Object.getOwnPropertyDescriptor(proto, name);
        if (typeof d.value !== "function" || name === "constructor") continue;
        const original = d.value;
        proto[name] = function (...args) {
            calls[name] = (calls[name] || 0) + 1;
            if (name === "bufferSubData" && args[2] && args[2].byteLength !== undefined)
                calls.bufferBytes += args[4] ? args[4] * (args[2].BYTES_PER_ELEMENT || 1)
                                             : args[2].byteLength - (args[3] || 0) * (args[2].BYTES_PER_ELEMENT || 1);
            if (name === "bufferData" && args[1] && args[1].byteLength !== undefined) calls.bufferBytes += args[1].byteLength;
            return original.apply(this, args);
        };
    }
})()`;

// One fresh page of one side in one phase: { first, frame, main, bytes },
// or with `counting` the WebGL calls per frame instead of the times.
async function measure(side, phase, counting) {
    // A context of its own: a first visit, which no cache or service worker serves.
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.evaluateOnNewDocument(WAIT_FOR_EACH_FRAME);
        if (counting) await page.evaluateOnNewDocument(COUNT_CALLS);
        await page.setViewport({ width: 1024, height: 800 });
        const seen = side.reference ? "referenceSeen" : "embmSeen";
        // The page at the size the reference draws, not fitted to the browser's window.
        await page.goto(side.reference ? `${side.address}?phase=${phase}` : `${side.address}?width=800&height=600`);
        await page.waitForFunction((s) => window[s] && (window[s].firstFrame !== null || window[s].failure),
                                   { timeout: 60000, polling: 10 }, seen);
        const first = await page.evaluate((s) => {
            if (window[s].failure) throw new Error(String(window[s].failure));
            return window[s].firstFrame;
        }, seen);
        const size = await page.evaluate(() => [...document.querySelectorAll("canvas")].map((c) => `${c.width}x${c.height}`));
        if (!size.includes("800x600")) throw new Error(`${side.name} draws ${size.join(", ")}, not 800x600`);
        if (!side.reference) {
            await page.focus("#embm-canvas");
            for (let k = 8; k < phase; ++k) await page.keyboard.press(" ");  // the page starts in phase 8
        }
        await page.waitForFunction((s, n) => window[s].frames >= n, { timeout: 60000, polling: 50 },
                                   seen, await page.evaluate((s) => window[s].frames, seen) + 10);
        if (counting) {
            const snapshot = (s) => JSON.stringify({ frames: window[s].frames, calls: window.benchCalls });
            const before = JSON.parse(await page.evaluate(snapshot, seen));
            await page.waitForFunction((s, n) => window[s].frames >= n, { timeout: 60000, polling: 50 },
                                       seen, before.frames + 60);
            const after = JSON.parse(await page.evaluate(snapshot, seen));
            const n = after.frames - before.frames, perFrame = {};
            for (const [name, count] of Object.entries(after.calls))
                if (count > (before.calls[name] || 0)) perFrame[name] = (count - (before.calls[name] || 0)) / n;
            return perFrame;
        }
        const start = await page.evaluate((s) => window[s].frames, seen);
        await page.waitForFunction((s, n) => window[s].frames >= n, { timeout: 120000, polling: 100 },
                                   seen, start + frames);
        const times = await page.evaluate((s, n) => window[s].frameTimes.slice(-n), seen, frames + 1);
        // Each frame's end less the start of its animation frame's work.
        const main = await page.evaluate((s, n) => {
            const starts = window.benchFrameStarts;
            return window[s].frameTimes.slice(-n).map((end) => {
                let k = starts.length - 1;
                while (k >= 0 && starts[k] > end) --k;
                return k >= 0 ? end - starts[k] : NaN;
            }).filter((d) => !Number.isNaN(d));
        }, seen, frames);
        // EMBM_BENCH_WEB_SHOTS=DIR: the last frame of each side and phase, to look at.
        if (process.env.EMBM_BENCH_WEB_SHOTS)
            await page.screenshot({ path: path.join(process.env.EMBM_BENCH_WEB_SHOTS, `${side.name}-phase${phase}.png`) });
        // What the visit fetched over the network, headers included.
        const bytes = await page.evaluate(() => performance.getEntriesByType("navigation")
            .concat(performance.getEntriesByType("resource")).reduce((sum, e) => sum + e.transferSize, 0));
        if (process.env.EMBM_BENCH_WEB_VERBOSE)
            console.log(`  ${side.name} ${phase}: ` + await page.evaluate(() => performance.getEntriesByType("resource")
                .map((e) => `${e.name.replace(/^.*\//, "")} ${e.transferSize}`).join(", ")));
        return { first, frame: median(times.slice(1).map((t, j) => t - times[j])), main: median(main), bytes };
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
    for (const phase of [8, 11])
        for (const side of sides) results[phase][side.name].calls = await measure(side, phase, true);
} finally {
    await browser.close();
    server.close();
}

// The WebGL calls of a frame, grouped: what each side asks the GPU for.
function callSummary(calls) {
    const sum = (test) => Object.entries(calls).filter(([name]) => test(name)).reduce((a, [, n]) => a + n, 0);
    const groups = [
        ["calls", (n) => n !== "bufferBytes"],
        ["draws", (n) => n.startsWith("draw")],
        ["buffer writes", (n) => n === "bufferSubData" || n === "bufferData"],
        ["programs bound", (n) => n === "useProgram"],
        ["uniforms set", (n) => n.startsWith("uniform")],
        ["textures bound", (n) => n === "bindTexture" || n === "activeTexture"],
        ["enable/disable/blend/depth", (n) => /^(enable|disable|blend|depth)/.test(n) && !n.includes("VertexAttrib")],
        ["vertex layout", (n) => n === "vertexAttribPointer" || n.endsWith("VertexAttribArray") || n === "bindVertexArray"],
        ["buffers bound", (n) => n === "bindBuffer"],
        ["queries (get*, is*, check*)", (n) => /^(get|is|check)/.test(n)],
    ];
    return groups.map(([label, test]) => `${label} ${sum(test).toFixed(1)}`).join(", ") +
           `, bytes written to buffers ${Math.round(calls.bufferBytes || 0)}`;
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
    console.log(`phase ${phase} main thread per frame: page / reference ${ratio(page, reference, "main")} ` +
                `(${f(page, "main").toFixed(2)} ms / ${f(reference, "main").toFixed(2)} ms)`);
    for (const side of sides) {
        const calls = results[phase][side.name].calls;
        console.log(`phase ${phase} ${side.name} per frame: ${callSummary(calls)}`);
        if (process.env.EMBM_BENCH_WEB_VERBOSE)
            console.log("  " + Object.entries(calls).map(([name, n]) => `${name} ${n.toFixed(1)}`).join(", "));
    }
    if (other)
        console.log(`phase ${phase} other build / page: frame ${ratio(other, page, "frame")}, ` +
                    `first frame ${ratio(other, page, "first")}, bytes ${ratio(other, page, "bytes")} ` +
                    `(${ms(f(other, "frame"))} ms, ${ms(f(other, "first"))} ms, ` +
                    `${(f(other, "bytes") / 1e6).toFixed(2)} MB)`);
}
