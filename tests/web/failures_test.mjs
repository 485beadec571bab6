// The page says in plain words, in the chosen language, why the demo
// cannot start: each failure is made with a copy of the page's folder with
// one file removed or cut short, served on a port of its own, or with a
// browser or an address that cannot work.
import test from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import * as web from "./page.mjs";

const BUILD = process.env.EMBM_WEB_BUILD;
const SERVE = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../scripts/web-serve.py");
const PAGE_FILES = ["index.html", "embm_page.js", "embm_start.js", "embm.css", "embm.js", "embm.wasm", "embm.data"];

// A copy of the page with `change` applied to its folder.
function pageCopy(change) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "embm-web-failure-"));
    for (const f of PAGE_FILES) fs.copyFileSync(path.join(BUILD, f), path.join(folder, f));
    change(folder);
    return folder;
}
const removed = (name) => (folder) => fs.rmSync(path.join(folder, name));
const cutShort = (name) => (folder) => {
    const file = path.join(folder, name);
    fs.truncateSync(file, Math.floor(fs.statSync(file).size / 2));
};

// Serves the folder until the test ends; resolves with its address.
async function serve(t, folder) {
    const portFile = path.join(folder, "..", path.basename(folder) + ".port");
    const server = spawn("python3", [SERVE, folder, "--port-file", portFile], { stdio: "ignore" });
    t.after(() => {
        server.kill();
        fs.rmSync(folder, { recursive: true, force: true });
        fs.rmSync(portFile, { force: true });
    });
    const end = Date.now() + 10000;
    while (!(fs.existsSync(portFile) && fs.readFileSync(portFile, "utf8"))) {
        if (Date.now() > end) throw new Error("the copy's server wrote no port in 10 s");
        await new Promise((r) => setTimeout(r, 50));
    }
    return `http://127.0.0.1:${fs.readFileSync(portFile, "utf8").trim()}/`;
}

// The page's own failure once it is told: what and its status line.
async function failure(page) {
    await page.waitForFunction(() => window.embmSeen.failure !== null, { timeout: 30000, polling: 50 });
    return page.evaluate(() => ({ ...window.embmSeen.failure, line: document.getElementById("status").textContent }));
}

async function openAt(browser, address) {
    const page = await browser.newPage();
    await page.goto(address);
    return page;
}

test("a file of the page that does not load or arrives damaged is named, in English or Slovak", async (t) => {
    const browser = await web.launch();
    t.after(() => browser.close());
    const cases = [
        ["embm.data", removed, "", "load:embm.data", /^The page's file embm\.data could not be loaded \(the server answered 404/],
        ["embm.data", cutShort, "", "damaged:embm.data", /^The page's file embm\.data is damaged \(\d+ bytes instead of \d+\)/],
        ["embm.wasm", removed, "?language=1", "load:embm.wasm", /^Súbor stránky embm\.wasm sa nepodarilo načítať \(server odpovedal 404/],
        ["embm.wasm", cutShort, "", "damaged:embm.wasm", /^The page's file embm\.wasm is damaged \(it is not a complete WebAssembly program\)/],
        ["embm.js", removed, "", "load:embm.js", /^The page's file embm\.js could not be loaded \(the server answered 404/],
        ["embm.js", cutShort, "?language=1", "damaged:embm.js", /^Súbor stránky embm\.js je poškodený \(nie je to úplný skript\)/],
        ["embm_page.js", removed, "", "script:embm_page.js", /^The page's file embm_page\.js could not be loaded or is damaged/],
        ["embm_start.js", cutShort, "?language=1", "script:embm_start.js", /^Súbor stránky embm_start\.js sa nepodarilo načítať alebo je poškodený/],
    ];
    for (const [file, change, query, what, text] of cases) {
        const address = await serve(t, pageCopy(change(file)));
        const page = await openAt(browser, address + query);
        const told = await failure(page);
        assert.equal(told.what, what, `${what}: ${told.text}`);
        assert.match(told.line, text, what);
        assert.doesNotMatch(told.line, /Loading|Downloading|RuntimeError|Aborted/, what);
        await page.close();
    }
});

test("a page opened from the disk says to serve it", async (t) => {
    const browser = await web.launch();
    t.after(() => browser.close());
    const folder = pageCopy(() => {});
    t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
    for (const [query, text] of [["", /cannot run from a file on the disk.*scripts\/web/],
                                 ["?language=1", /nemôže bežať zo súboru na disku.*scripts\/web/]]) {
        const page = await openAt(browser, "file://" + path.join(folder, "index.html") + query);
        const told = await failure(page);
        assert.equal(told.what, "file");
        assert.match(told.line, text);
        await page.close();
    }
});

test("a browser without WebGL 2 is told so before the program starts", async (t) => {
    const browser = await web.launchWithoutWebGL2();
    t.after(() => browser.close());
    for (const [query, text] of [["", /offers no WebGL 2.*another browser/], ["?language=1", /neponúka WebGL 2/]]) {
        const page = await openAt(browser, web.BASE + query);
        const told = await failure(page);
        assert.equal(told.what, "webgl2");
        assert.match(told.line, text);
        // The program never ran: no message box of its own.
        assert.deepEqual(await page.evaluate(() => window.embmSeen.dialogs), []);
        await page.close();
    }
});

test("window settings in the address that make no window: the box, the setting named, an address that works", async (t) => {
    const browser = await web.launch();
    t.after(() => browser.close());
    const cases = [
        ["?width=-5", "width=-5", /^The address's setting width=-5 cannot make a window.*This address works: /,
         /^embm: no window of -5 x 600 could be made/],
        ["?language=1&height=20000&width=640", "height=20000", /^Nastavenie height=20000 v adrese nevie vytvoriť okno/,
         /^embm: okno 640 x 20000 sa nepodarilo vytvorit/],
    ];
    for (const [query, pair, text, plain] of cases) {
        const opened = await web.open(browser, query);
        const box = await web.dialog(opened, { answer: "OK" });
        assert.deepEqual(box, { caption: "ERROR", text: "Chyba pri tvorbe okna.", buttons: ["OK"] });
        // The box's text stays; the plain line under it is in the page's language.
        assert.match(await opened.page.evaluate(() => window.embmSeen.dialogs[0].plain), plain);
        const stop = await web.stopped(opened.page);
        assert.equal(stop.status, 1);
        const advice = await opened.page.evaluate(() => ({
            line: document.getElementById("advice").textContent,
            link: document.querySelector("#advice a").href,
            hidden: document.getElementById("advice").hidden,
        }));
        assert.equal(advice.hidden, false);
        assert.match(advice.line, text);
        assert.ok(advice.line.includes(pair), advice.line);
        assert.doesNotMatch(stop.line, /Reload the page to try again/);
        // The address offered keeps the other settings and runs the demo.
        const key = pair.split("=")[0];
        assert.ok(!new URL(advice.link).searchParams.has(key), advice.link);
        const page = await openAt(browser, advice.link);
        await web.waitRunning(page);
        await page.close();
        await opened.page.close();
    }
});

test("the page shows the progress of its downloads up to the whole size", async (t) => {
    const browser = await web.launch();
    t.after(() => browser.close());
    const opened = await web.open(browser);
    await web.waitRunning(opened.page);
    const shown = await opened.page.evaluate(() => window.embmSeen.progress);
    assert.ok(shown.length > 0, "no progress shown");
    const total = ["embm.wasm", "embm.data"].reduce((sum, f) => sum + fs.statSync(path.join(BUILD, f)).size, 0);
    const mb = (total / 1048576).toFixed(1);
    assert.equal(shown.at(-1), `Downloading the demo: 100 % (${mb} of ${mb} MB)`);
    const percents = shown.map((s) => Number(/: (\d+) %/.exec(s)[1]));
    assert.deepEqual(percents, [...percents].sort((a, b) => a - b), "the progress went back");
});
