// The page's start-up and frame time in headless Chromium (SwiftShader, a
// CPU renderer like llvmpipe but another one): from the navigation's start
// to the first frame shown, and the median frame interval in phase 4 (the
// sphere with the bump), each over a few fresh pages in one run.
//   node bench_page.mjs ADDRESS [pages] [frames]
import { createRequire } from "node:module";

const require = createRequire(process.env.EMBM_PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");
const [address, pagesArg, framesArg] = process.argv.slice(2);
const pages = Number(pagesArg || 3), frames = Number(framesArg || 120);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

const browser = await puppeteer.launch({
    executablePath: process.env.EMBM_CHROMIUM || "/usr/bin/chromium", headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
const startups = [], frameMedians = [];
try {
    for (let i = 0; i < pages; ++i) {
        // A context of its own: a first visit, which the service worker of
        // an earlier page does not serve from its cache.
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 1024, height: 800 });
        await page.goto(address);
        await page.waitForFunction(() => window.embmSeen.firstFrame !== null, { timeout: 60000, polling: 20 });
        startups.push(await page.evaluate(() => window.embmSeen.firstFrame));
        await page.focus("#embm-canvas");
        for (let k = 0; k < 4; ++k) await page.keyboard.press("Backspace");  // phase 8 -> 4
        const start = await page.evaluate(() => window.embmSeen.frames);
        await page.waitForFunction((n) => window.embmSeen.frames >= n, { timeout: 120000, polling: 100 },
                                   start + 10 + frames);
        const times = await page.evaluate((n) => window.embmSeen.frameTimes.slice(-n), frames + 1);
        frameMedians.push(median(times.slice(1).map((t, j) => t - times[j])));
        await context.close();
    }
} finally {
    await browser.close();
}
const ms = (v) => v.toFixed(1);
console.log(`page start-up to the first frame: median ${ms(median(startups))} ms ` +
            `(${startups.map(ms).join(", ")}) over ${pages} pages`);
console.log(`page phase 4 frame time: median ${ms(median(frameMedians))} ms ` +
            `(${(1000 / median(frameMedians)).toFixed(1)} fps; per page ${frameMedians.map(ms).join(", ")})`);
