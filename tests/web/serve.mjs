// Serves the built web page (build/web/site) on 127.0.0.1, gzipped for browsers that take it, as
// a phone would be served it. `node serve.mjs [port]` prints the address; port 0 takes a free one.
import { createServer } from 'node:http';
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { extname, join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export const siteFolder = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web', 'site');

// Every file of the site, read and compressed once: the page is a handful of files.
function loadSite(folder) {
  const files = new Map();
  for (const name of readdirSync(folder)) {
    const body = readFileSync(join(folder, name));
    files.set('/' + name, { body, gzipped: gzipSync(body, { level: 9 }), type: types[extname(name)] ?? 'application/octet-stream' });
  }
  return files;
}

export function serve(port = 0, folder = siteFolder) {
  const files = loadSite(folder);
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    const file = files.get(path === '/' ? '/index.html' : path);
    if (!file || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    const body = gzip ? file.gzipped : file.body;
    response.writeHead(200, {
      'Content-Type': file.type,
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(Number(process.argv[2] ?? 8080));
  console.log(`Quiet Contract (web): http://127.0.0.1:${server.address().port}/`);
}
