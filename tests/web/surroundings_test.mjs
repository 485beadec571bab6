// A panorama as the surroundings on the page: dropped, it is offered as the
// surroundings first and, taken, changes what everything reflects, with the
// page's busy notice while the new Scene is made; the file button asks the
// same. Ten panoramas dropped one after another leave the page's memory (the
// JS heap, the program's memory, its files) within a few MB of one. The data
// set's six faces dropped together give its picture back.
import test from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import * as web from "./page.mjs";
import { rmse } from "./pictures.mjs";

const MB = 1024 * 1024;
const OFFER = ["Surroundings", "Other use", "Cancel"];

let browser, dir;
test.before(async () => {
    browser = await web.launch();
    dir = fs.mkdtempSync(path.join(os.tmpdir(), "embm-web-surroundings-"));
    // 4096 x 2048: a sky-to-ground gradient under a coarse checkerboard.
    execFileSync("convert", ["-size", "4096x2048", "gradient:#3060d0-#d08030",
                             "(", "-size", "64x32", "pattern:checkerboard", "-scale", "6400%", ")",
                             "-compose", "multiply", "-composite", "-quality", "90", path.join(dir, "pano.jpg")]);
});
test.after(async () => {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
});

// Drops the files on the page at once, as a browser delivers them.
async function drop(page, ...files) {
    const named = files.map((file) => [path.basename(file), [...fs.readFileSync(file)]]);
    await page.evaluate((named) => {
        const transfer = new DataTransfer();
        for (const [name, data] of named)
            transfer.items.add(new File([new Uint8Array(data)], name, { type: "image/jpeg" }));
        document.getElementById("stage").dispatchEvent(
            new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, named);
}

// The offer of the surroundings, answered; after "Surroundings" the new
// Scene's frames are waited for and its camera put back where it started.
async function offer(opened, answer) {
    const shown = await web.dialog(opened, { answer });
    assert.deepEqual(shown, {
        caption: "Your own picture",
        text: "pano.jpg is twice as wide as it is high, like a panorama.\nMake it the surroundings that everything " +
              "reflects?",
        buttons: OFFER,
    });
    await web.waitFrames(opened.page, 5, 60000);
    if (answer === "Surroundings") await web.press(opened.page, "r");
}

async function memory(page) {
    const files = await web.memoryFiles(page);
    const uploads = Object.keys(files).filter((f) => f.startsWith("/upload/"));
    return {
        heap: await web.jsHeapUsed(page),
        program: await page.evaluate(() => window.Module.HEAP8.length),
        uploads,
        uploadBytes: uploads.reduce((sum, f) => sum + files[f], 0),
    };
}

test("a dropped panorama becomes the surroundings; ten of them cost no more memory than one", async () => {
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    await web.press(page, "c");
    await web.press(page, "r");
    const first = await web.screenshot(opened);

    await drop(page, path.join(dir, "pano.jpg"));
    await offer(opened, "Surroundings");
    const taken = await web.screenshot(opened);
    assert.ok(rmse(taken, first) > 0.05, `the panorama did not become the surroundings (${rmse(taken, first)})`);
    if (process.env.EMBM_WEB_OUTPUT) fs.copyFileSync(taken, path.join(process.env.EMBM_WEB_OUTPUT, "web-surroundings.bmp"));
    // The whole page, as a person sees it, for looking at.
    if (process.env.EMBM_WEB_OUTPUT) await page.screenshot({ path: path.join(process.env.EMBM_WEB_OUTPUT, "web-surroundings-page.png") });
    const seen = await page.evaluate(() => ({
        notices: window.embmSeen.busyNotices || 0,
        status: document.getElementById("status").textContent,
    }));
    assert.equal(seen.notices, 1, "the busy notice was not shown while the Scene was made");
    assert.equal(seen.status, "Running. Hold H for help; Escape ends the demo.");
    const afterOne = await memory(page);
    assert.equal(afterOne.uploads.length, 1, `the page keeps ${afterOne.uploads}`);

    for (let i = 2; i <= 10; ++i) {
        await drop(page, path.join(dir, "pano.jpg"));
        await offer(opened, "Surroundings");
    }
    const afterTen = await memory(page);
    assert.equal(afterTen.uploads.length, 1, `the page keeps ${afterTen.uploads} after ten`);
    assert.equal(afterTen.uploadBytes, afterOne.uploadBytes);
    assert.ok(afterTen.program - afterOne.program <= 4 * MB,
              `the program's memory grew from ${afterOne.program} to ${afterTen.program} bytes`);
    if (afterOne.heap !== null)
        assert.ok(afterTen.heap - afterOne.heap <= 4 * MB,
                  `the JS heap grew from ${afterOne.heap} to ${afterTen.heap} bytes`);
    assert.ok(rmse(await web.screenshot(opened), taken) <= 0.002, "the same panorama again showed otherwise");
    assert.equal(await page.evaluate(() => window.embmSeen.busyNotices), 10);

    // The file button offers the same; Cancel keeps the surroundings.
    const input = await page.$("#picture-file");
    await input.uploadFile(path.join(dir, "pano.jpg"));
    await offer(opened, "Cancel");
    assert.ok(rmse(await web.screenshot(opened), taken) <= 0.002, "Cancel changed the surroundings");
    assert.equal((await memory(page)).uploads.length, 1, "the cancelled file was kept");

    // The data set's six faces as one drop: its own picture again.
    const SOURCE = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
    const words = ["front", "back", "top", "bottom", "left", "right"];
    await drop(page, ...words.map((w) => path.join(SOURCE, "data/opengl", w + ".jpg")));
    const six = await web.dialog(opened, { answer: "Yes" });
    assert.equal(six.text, "Make these six face pictures the surroundings?\n" +
                           "right.jpg, left.jpg, top.jpg, bottom.jpg, back.jpg, front.jpg");
    await web.waitFrames(page, 5, 60000);
    await web.press(page, "r");
    const back = await web.screenshot(opened);
    assert.ok(rmse(back, first) <= 0.002, `the data set's faces did not give its picture (${rmse(back, first)})`);
    assert.equal((await memory(page)).uploads.length, 6, "the six faces are kept, the panorama freed");
    assert.equal(await page.evaluate(() => window.embmSeen.stopped), null);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});
