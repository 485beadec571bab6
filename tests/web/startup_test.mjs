// What the page does when the start goes wrong or asks: a data file the
// readers refuse gives the program's message as the page's dialog, then the
// scene's, and the page says it has stopped; full screen asked for in the
// address cannot be granted without a key press, so the program says so and
// asks whether to go on in a window; F1 takes the page to full screen and
// back.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { execFileSync } from "node:child_process";

import * as web from "./page.mjs";

const BUILD = process.env.EMBM_WEB_BUILD;

let browser;
test.before(async () => { browser = await web.launch(); });
test.after(async () => { await browser.close(); });

// embm.data with one packed file's bytes replaced by text: the packer's
// table in embm.js says where each file lies.
function dataWithBrokenFile(name) {
    const js = fs.readFileSync(path.join(BUILD, "embm.js"), "latin1");
    const m = js.match(new RegExp(`"filename":"/${name.replace(/\./g, "\\.")}","start":(\\d+),"end":(\\d+)`));
    assert.ok(m, `embm.js does not list ${name}`);
    const data = fs.readFileSync(path.join(BUILD, "embm.data"));
    const start = Number(m[1]), end = Number(m[2]);
    data.fill(0x20, start, end);
    data.write("this is no picture", start, "latin1");
    return data;
}

test("a data file the reader refuses: its message, the scene's, and the page has stopped", async () => {
    const opened = await web.open(browser, "", {
        before: async (page) => {
            const broken = dataWithBrokenFile("data/base.jpg");
            await page.setRequestInterception(true);
            page.on("request", (r) => {
                if (r.url().endsWith("/embm.data"))
                    r.respond({ status: 200, contentType: "application/octet-stream", body: broken });
                else
                    r.continue();
            });
        },
    });
    const { page } = opened;
    const file = await web.dialog(opened, { answer: "OK" });
    // The program names the file by its full path: data/ lies at the root of
    // the page's file system.
    assert.deepEqual(file, { caption: "Nenájdený súbor", text: "/data/base.jpg", buttons: ["OK"] });
    const scene = await web.dialog(opened, { answer: "OK" });
    assert.deepEqual(scene, { caption: "ERROR", text: "Chyba pri vytvarani sceny.", buttons: ["OK"] });
    // Under each box the program's plain line, in English: why, and what then.
    const plain = await page.evaluate(() => window.embmSeen.dialogs.map((d) => d.plain));
    assert.match(plain[0], /^embm: cannot read \/data\/base\.jpg: the file is damaged/);
    assert.match(plain[1], /^embm: the scene could not be set up/);
    const end = await web.stopped(page);
    assert.equal(end.status, 1);
    assert.match(end.line, /stopped/);
    assert.equal(await page.$("#embm-canvas"), null, "the window is still there");
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

test("full screen from the address: refused without a key press, the question, Yes goes on in a window", async () => {
    const opened = await web.open(browser, "?fullscreen=yes");
    const { page } = opened;
    const refused = await web.dialog(opened, { answer: "OK" });
    assert.deepEqual(refused, { caption: "Chyba pri inicializacii grafickeho rezimu",
                                text: "The graphics mode is not supported.", buttons: ["OK"] });
    const question = await web.dialog(opened, { answer: "Yes" });
    assert.equal(question.text, "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?");
    assert.deepEqual(question.buttons, ["Yes", "No"]);
    await web.waitRunning(page);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

test("No to the question ends the program with its message", async () => {
    const opened = await web.open(browser, "?fullscreen=yes");
    const { page } = opened;
    await web.dialog(opened, { answer: "OK" });
    await web.dialog(opened, { answer: "No" });
    const last = await web.dialog(opened, { answer: "OK" });
    assert.deepEqual(last, { caption: "ERROR", text: "Program se uzavrie.", buttons: ["OK"] });
    assert.equal((await web.stopped(page)).status, 1);
    await page.close();
});

test("F1 takes the page to full screen and back, the demo running on", async () => {
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    await web.press(page, "F1", { after: 0 });
    await page.waitForFunction(() => document.fullscreenElement?.id === "stage", { timeout: 15000 });
    await page.waitForSelector("#embm-canvas");
    await web.waitFrames(page, 5);
    await page.focus("#embm-canvas");
    await web.press(page, "F1", { after: 0 });
    await page.waitForFunction(() => !document.fullscreenElement, { timeout: 15000 });
    await page.waitForSelector("#embm-canvas");
    await web.waitFrames(page, 5);
    assert.equal(await page.evaluate(() => window.embmSeen.dialogs.length), 0);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

test("?fill=1: the picture fills the browser's window and follows its size", async () => {
    const opened = await web.open(browser, "?fill=1", { fit: true });
    const { page } = opened;
    await web.waitRunning(page);
    // The drawing buffer is the picture's CSS box (one device pixel per CSS
    // pixel here), all of the window's width but the page's margins.
    const size = () => page.$eval("#embm-canvas", (c) => {
        const r = c.getBoundingClientRect();
        return { buffer: [c.width, c.height], box: [r.width, r.height] };
    });
    const small = await size();
    assert.deepEqual(small.buffer, small.box);
    assert.equal(small.buffer[0], 1024 - 16);
    // Larger: the program hears of the size (WM_SIZE) and draws all of it,
    // up to the right edge, where the old viewport ended.
    await page.setViewport({ width: 1200, height: 880 });
    await page.waitForFunction(() => document.getElementById("embm-canvas").width === 1200 - 16, { polling: 50 });
    await web.waitFrames(page, 5);
    const large = await size();
    assert.deepEqual(large.buffer, large.box);
    assert.ok(large.buffer[1] > small.buffer[1], "the picture did not grow with the window");
    const file = path.join(web.scratchFolder("embm-web-fill-"), "fill.png");
    await (await page.$("#embm-canvas")).screenshot({ path: file });
    const [w, h] = large.buffer;
    const edge = Number(execFileSync("convert", [file, "-crop", `120x${h}+${w - 120}+0`, "-format", "%[fx:mean]", "info:"]));
    assert.ok(edge > 0.05, `the right edge of the larger picture is dark (${edge})`);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});
